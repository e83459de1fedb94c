#include "platform/Fonts.h"

#include <QFont>
#include <QStringList>

namespace platform {

void installFontSubstitutions() {
    // Proportional faces.
    const QStringList japanese{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
                               QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic")};
    const QStringList faces{
        QStringLiteral("MS Pゴシック"), QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
        QStringLiteral("MS UI Gothic"), QStringLiteral("MS P明朝"),        QStringLiteral("ＭＳ Ｐ明朝"),
        QStringLiteral("MS PMincho"),   QStringLiteral("メイリオ"),        QStringLiteral("Meiryo")};
    for (const QString& face : faces)
        QFont::insertSubstitutions(face, japanese);
    // Fixed-pitch faces, in which a Japanese character is as wide as two Latin ones: texts padded with spaces
    // line up in them.
    const QStringList fixedPitch{QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic"),
                                 QStringLiteral("VL Gothic")};
    const QStringList fixedFaces{QStringLiteral("MS ゴシック"), QStringLiteral("ＭＳ ゴシック"),
                                 QStringLiteral("MS Gothic"),   QStringLiteral("MS 明朝"),
                                 QStringLiteral("ＭＳ 明朝"),   QStringLiteral("MS Mincho")};
    for (const QString& face : fixedFaces)
        QFont::insertSubstitutions(face, fixedPitch);
}

} // namespace platform

#include "platform/Fonts.h"

#include <QFont>
#include <QStringList>

namespace platform {

void installFontSubstitutions() {
    const QStringList japanese{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
                               QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic")};
    const QStringList faces{QStringLiteral("MS Pゴシック"), QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                            QStringLiteral("MS ゴシック"), QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                            QStringLiteral("MS UI Gothic"), QStringLiteral("MS P明朝"), QStringLiteral("ＭＳ Ｐ明朝"),
                            QStringLiteral("MS 明朝"), QStringLiteral("ＭＳ 明朝"), QStringLiteral("MS PMincho"),
                            QStringLiteral("MS Mincho"), QStringLiteral("メイリオ"), QStringLiteral("Meiryo")};
    for (const QString& face : faces)
        QFont::insertSubstitutions(face, japanese);
}

} // namespace platform

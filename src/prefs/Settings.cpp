#include "prefs/Settings.h"

#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>

namespace prefs {

namespace {

// Debian's Qt converts through ICU, whose "Shift_JIS" is the Windows code page 932 (NEC and IBM
// extensions, "～" as 0x8160), the bytes Windows users' files hold.
constexpr const char* fileEncoding = "Shift_JIS";

// The section header written before each font record, in record order.
constexpr QStringView fontHeaders[store::FontAreaCount] = {
    u"[奉仕の記録・ひとくちメモ]", u"[再訪問の記録・記録]", u"[再訪問の記録・情報]",
    u"[きらきらノート・本文]",     u"[印刷テキスト]",
};
constexpr int defaultSizes[store::FontAreaCount] = {10, 14, 9, 14, 9};

// A value goes on one line whatever it holds, so the file keeps its 52 lines.
QString oneLine(const QString& value) {
    if (!value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')))
        return value;
    QString line = value;
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

// Characters whose JIS form Unicode spells differently from the Windows code page: a Linux input method
// types "〜" where Windows types "～". Written as the Windows form, so the file reads back the same on both.
char16_t windowsLookAlike(char32_t c) {
    switch (c) {
    case U'\u301C':
        return u'\uFF5E'; // wave dash → fullwidth tilde
    case U'\u2016':
        return u'\u2225'; // double vertical line → parallel to
    case U'\u2212':
        return u'\uFF0D'; // minus sign → fullwidth hyphen-minus
    case U'\u2014':
        return u'\u2015'; // em dash → horizontal bar
    case U'\u00A2':
        return u'\uFFE0'; // cent sign
    case U'\u00A3':
        return u'\uFFE1'; // pound sign
    case U'\u00A5':
        return u'\uFFE5'; // yen sign
    case U'\u00AC':
        return u'\uFFE2'; // not sign
    default:
        return 0;
    }
}

// One character in the file's code page; empty when the code page lacks it. A fresh encoder each time:
// Qt 6.4's ICU encoder keeps its error flag through resetState().
QByteArray encodeCharacter(QStringView character) {
    QStringEncoder encoder(fileEncoding, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(character);
    return encoder.hasError() ? QByteArray() : bytes;
}

// ICU writes a character the code page lacks as 0xFCFC, which no reader decodes; such a character
// becomes its look-alike or "?" instead, as Windows writes it. Empty when this Qt has no Shift_JIS.
QByteArray encodeFileText(const QString& text) {
    QStringEncoder encoder(fileEncoding, QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return {};
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;

    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, length);
        i += length;
        QByteArray encoded = encodeCharacter(character);
        if (encoded.isEmpty()) {
            const char32_t codePoint =
                length == 2 ? QChar::surrogateToUcs4(character[0], character[1]) : char32_t(character[0].unicode());
            if (const char16_t lookAlike = windowsLookAlike(codePoint))
                encoded = encodeCharacter(QStringView(&lookAlike, 1));
        }
        bytes += encoded.isEmpty() ? QByteArray("?") : encoded;
    }
    return bytes;
}

// The file is Shift_JIS. A file someone saved as UTF-8 in a Linux editor is taken as UTF-8: a BOM says so,
// and Japanese Shift_JIS text is never valid UTF-8 as a whole (its kana start with bare 0x82 and 0x83).
QString decodeFileText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    bool ascii = true;
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder shiftJis(fileEncoding, QStringConverter::Flag::Stateless);
    if (!shiftJis.isValid())
        return QString::fromLatin1(bytes); // the keys are ASCII and still read
    return shiftJis.decode(bytes);
}

// A key of a font record, "t101(0)=" to "t105(6)=": the record index and the value index.
bool fontKey(QStringView line, int* area, int* index) {
    if (line.size() < 8 || line[0] != u't' || line[1] != u'1' || line[2] != u'0' || line[4] != u'(' ||
        line[6] != u')' || line[7] != u'=')
        return false;
    const char16_t record = line[3].unicode();
    const char16_t value = line[5].unicode();
    if (record < u'1' || record > u'5' || value < u'0' || value > u'6')
        return false;
    *area = record - u'1';
    *index = value - u'0';
    return true;
}

// A key of the export record, "d101(0)=" to "d101(4)=".
bool exportKey(QStringView line, int* index) {
    if (!line.startsWith(u"d101(") || line.size() < 8 || line[6] != u')' || line[7] != u'=')
        return false;
    const char16_t value = line[5].unicode();
    if (value < u'0' || value > u'4')
        return false;
    *index = value - u'0';
    return true;
}

std::optional<qint64> parseInteger(QStringView text) {
    text = text.trimmed();
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+'))
        ++i;
    if (i == text.size())
        return std::nullopt;
    constexpr qint64 huge = qint64(1) << 40; // past every range the callers accept
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = qMin(value * 10 + (c - u'0'), huge);
    }
    return negative ? -value : value;
}

std::optional<double> parsePointSize(QStringView text) {
    bool ok = false;
    const double size = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(size) || size <= 0 || size > 2048)
        return std::nullopt;
    return size;
}

template <typename T, typename Parse>
T valueOrDefault(const QString& value, const QString& fallback, Parse parse, T lastResort) {
    if (const auto parsed = parse(value))
        return *parsed;
    if (const auto parsed = parse(fallback))
        return *parsed;
    return lastResort;
}

} // namespace

QString settingsPath() {
    return platform::programFile(QStringLiteral("dar.udu"));
}

store::Preferences defaultPreferences() {
    store::Preferences prefs;
    for (int area = 0; area < store::FontAreaCount; ++area) {
        prefs.fonts[area].values = {QStringLiteral("MS Pゴシック"),
                                    QString::number(defaultSizes[area]),
                                    QStringLiteral("False"),
                                    QStringLiteral("False"),
                                    QStringLiteral("False"),
                                    QStringLiteral("False"),
                                    QStringLiteral("0")};
    }
    prefs.goal = 840;
    prefs.music = true;
    prefs.theme = 0;
    prefs.exportRecord = {QStringLiteral("CSV形式"), QString(), QString(), QString(), QString()};
    return prefs;
}

QString printedNumber(int value) {
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(qAbs(qint64(value))) +
           QLatin1Char(' ');
}

QStringList charactersTheFileCannotHold(const QString& text) {
    QStringList found;
    const auto readBack = [](const QString& written) {
        QStringDecoder decoder(fileEncoding, QStringConverter::Flag::Stateless);
        return decoder.isValid() ? decoder.decode(encodeFileText(written)) : written;
    };
    if (readBack(text) == text)
        return found;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        if (!found.contains(character) && readBack(character) != character)
            found << character;
    }
    return found;
}

QByteArray settingsBytes(const store::Preferences& prefs, MusicSpelling music) {
    const QLatin1String lineEnd("\r\n");
    QString text;
    text.reserve(1024);
    for (int area = 0; area < store::FontAreaCount; ++area) {
        text += fontHeaders[area];
        text += lineEnd;
        for (int index = 0; index < 7; ++index) {
            text += QStringLiteral("t10%1(%2)=").arg(area + 1).arg(index) + oneLine(prefs.fonts[area].values[index]) +
                    lineEnd;
        }
    }
    text += QStringLiteral("[一年の目標]") + lineEnd;
    text += QStringLiteral("moku=") + printedNumber(prefs.goal) + lineEnd;
    text += QStringLiteral("[音楽]") + lineEnd;
    const bool capitalised = music == MusicSpelling::Capitalised;
    text += QStringLiteral("midi=") +
            (prefs.music ? (capitalised ? QStringLiteral("True") : QStringLiteral("true"))
                         : (capitalised ? QStringLiteral("False") : QStringLiteral("false"))) +
            lineEnd;
    text += QStringLiteral("[デザイン]") + lineEnd;
    text += QStringLiteral("deza=") + printedNumber(prefs.theme) + lineEnd;
    text += QStringLiteral("[外部出力]") + lineEnd;
    for (int index = 0; index < 5; ++index)
        text += QStringLiteral("d101(%1)=").arg(index) + oneLine(prefs.exportRecord[index]) + lineEnd;

    return encodeFileText(text);
}

QByteArray defaultSettingsBytes() {
    return settingsBytes(defaultPreferences(), MusicSpelling::LowerCase);
}

bool writeSettings(const QString& path, const store::Preferences& prefs, MusicSpelling music) {
    const QByteArray bytes = settingsBytes(prefs, music);
    if (bytes.isEmpty() || path.isEmpty())
        return false;
    return platform::writeWholeFile(path, bytes) == QFileDevice::NoError;
}

bool WriteDefaultSettings() {
    return writeSettings(settingsPath(), defaultPreferences(), MusicSpelling::LowerCase);
}

void readSettingsBytes(const QByteArray& bytes, store::Preferences& prefs) {
    const QString text = decodeFileText(bytes);
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        // Lines end in CR LF; a lone CR or LF (a file edited elsewhere) ends one too.
        qsizetype end = start;
        while (end < all.size() && all[end] != u'\r' && all[end] != u'\n')
            ++end;
        const QStringView line = all.mid(start, end - start);
        start = end + (end + 1 < all.size() && all[end] == u'\r' && all[end + 1] == u'\n' ? 2 : 1);

        if (line.isEmpty() || line[0] == u'[')
            continue;
        int area = 0;
        int index = 0;
        if (fontKey(line, &area, &index)) {
            prefs.fonts[area].values[index] = line.mid(8).toString();
        } else if (line.startsWith(u"moku=")) {
            if (const auto goal = parseInt16(line.mid(5)))
                prefs.goal = *goal;
        } else if (line.startsWith(u"midi=")) {
            if (const auto music = parseBoolean(line.mid(5)))
                prefs.music = *music;
        } else if (line.startsWith(u"deza=")) {
            if (const auto theme = parseInt16(line.mid(5)))
                prefs.theme = *theme;
        } else if (exportKey(line, &index)) {
            prefs.exportRecord[index] = line.mid(8).toString();
        }
    }
}

bool readSettings(const QString& path, store::Preferences& prefs) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    readSettingsBytes(file.readAll(), prefs);
    return true;
}

LoadResult loadSettings(const QString& path, store::Preferences& prefs) {
    LoadResult result;
    if (path.isEmpty() || !QFile::exists(path)) {
        if (!writeSettings(path, defaultPreferences(), MusicSpelling::LowerCase)) {
            result.writeFailed = true;
            return result;
        }
        result.wroteDefaults = true;
    }
    result.readFailed = !readSettings(path, prefs);
    return result;
}

LoadResult loadSettings(store::Preferences& prefs) {
    return loadSettings(settingsPath(), prefs);
}

QString settingsLoadNotice(const LoadResult& result) {
    if (result.writeFailed)
        return QStringLiteral("設定ファイル（dar.udu）を作成できませんでした。\r\n"
                              "標準の設定で続けます・・・");
    if (result.readFailed)
        return QStringLiteral("設定ファイル（dar.udu）を読み込めませんでした。\r\n"
                              "標準の設定で続けます・・・");
    return QString();
}

QString settingsSaveFailedNotice() {
    return QStringLiteral("設定ファイル（dar.udu）に書き込めませんでした。\r\n"
                          "設定は保存されていません・・・");
}

QString settingsNoticeCaption() {
    return platform::ConfirmTitle;
}

std::optional<int> parseInt16(QStringView text) {
    const auto value = parseInteger(text);
    if (!value || *value < -32768 || *value > 32767)
        return std::nullopt;
    return int(*value);
}

std::optional<bool> parseBoolean(QStringView text) {
    text = text.trimmed();
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    if (const auto number = parseInteger(text))
        return *number != 0;
    return std::nullopt;
}

QColor colorFromNumber(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int numberFromColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QFont fontFromRecord(const store::FontRecord& record, const store::FontRecord& defaults) {
    const auto face = [](const QString& text) -> std::optional<QString> {
        const QString trimmed = text.trimmed();
        return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    };
    QFont font(valueOrDefault<QString>(record.values[0], defaults.values[0], face, QStringLiteral("MS Pゴシック")));
    font.setPointSizeF(valueOrDefault<double>(record.values[1], defaults.values[1], parsePointSize, 9.0));
    font.setBold(valueOrDefault<bool>(record.values[2], defaults.values[2], parseBoolean, false));
    font.setItalic(valueOrDefault<bool>(record.values[3], defaults.values[3], parseBoolean, false));
    font.setUnderline(valueOrDefault<bool>(record.values[4], defaults.values[4], parseBoolean, false));
    font.setStrikeOut(valueOrDefault<bool>(record.values[5], defaults.values[5], parseBoolean, false));
    return font;
}

QColor colorFromRecord(const store::FontRecord& record, const store::FontRecord& defaults) {
    const auto colour = [](const QString& text) -> std::optional<int> {
        const auto number = parseInteger(text);
        if (!number || *number < 0 || *number > 0xFFFFFF)
            return std::nullopt;
        return int(*number);
    };
    return colorFromNumber(valueOrDefault<int>(record.values[6], defaults.values[6], colour, 0));
}

} // namespace prefs

// Whether a file is a whole Standard MIDI File, read event by event. Part of the platform library (the tune's
// seam refuses a damaged file before anything plays) and of the synthesiser plugin.
#include "platform/TunePlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

// Reads a Standard MIDI File from front to back; every read stays inside the bytes.
class MidiReader {
public:
    MidiReader(const QByteArray& bytes, qsizetype from, qsizetype to) : m_bytes(bytes), m_at(from), m_end(to) {}

    bool atEnd() const { return m_at >= m_end; }
    qsizetype at() const { return m_at; }
    bool byte(quint8* value) {
        if (m_at >= m_end)
            return false;
        *value = quint8(m_bytes[m_at++]);
        return true;
    }
    bool number(int size, quint32* value) {
        *value = 0;
        for (int i = 0; i < size; ++i) {
            quint8 b = 0;
            if (!byte(&b))
                return false;
            *value = *value << 8 | b;
        }
        return true;
    }
    // A variable-length quantity: at most four bytes, seven bits each, the high bit saying that more follow.
    bool variable(quint32* value) {
        *value = 0;
        for (int i = 0; i < 4; ++i) {
            quint8 b = 0;
            if (!byte(&b))
                return false;
            *value = *value << 7 | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    bool skip(quint32 count) {
        if (count > quint64(m_end - m_at))
            return false;
        m_at += qsizetype(count);
        return true;
    }
    bool dataBytes(int count) {
        for (int i = 0; i < count; ++i) {
            quint8 b = 0;
            if (!byte(&b) || b >= 0x80)
                return false;
        }
        return true;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_at;
    qsizetype m_end;
};

// The events of one track chunk, each whole and inside the chunk; reading stops at the end-of-track event.
bool wholeTrack(const QByteArray& bytes, qsizetype from, qsizetype to) {
    MidiReader track(bytes, from, to);
    quint8 running = 0;
    while (!track.atEnd()) {
        quint32 delta = 0;
        quint8 status = 0;
        if (!track.variable(&delta) || !track.byte(&status))
            return false;
        int dataCount = 0;
        if (status < 0x80) {
            // Running status: the byte read is the first data byte of an event like the one before.
            if (!running)
                return false;
            dataCount = (running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0 ? 0 : 1;
            if (!track.dataBytes(dataCount))
                return false;
            continue;
        }
        if (status < 0xF0) {
            running = status;
            dataCount = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            if (!track.dataBytes(dataCount))
                return false;
            continue;
        }
        quint32 length = 0;
        if (status == 0xF0 || status == 0xF7) {
            if (!track.variable(&length) || !track.skip(length))
                return false;
            continue;
        }
        if (status != 0xFF)
            return false;
        quint8 type = 0;
        if (!track.byte(&type) || type >= 0x80 || !track.variable(&length) || !track.skip(length))
            return false;
        if (type == 0x2F)
            return true; // end of track
    }
    return true;
}

bool chunkName(const QByteArray& bytes, qsizetype at) {
    for (qsizetype i = at; i < at + 4; ++i)
        if (bytes[i] < 0x20 || bytes[i] > 0x7E)
            return false;
    return true;
}

} // namespace

bool isWholeMidiFile(const QByteArray& bytes) {
    MidiReader file(bytes, 0, bytes.size());
    quint32 headerLength = 0, format = 0, tracks = 0, division = 0;
    if (!bytes.startsWith("MThd") || !file.skip(4) || !file.number(4, &headerLength) || headerLength < 6 ||
        !file.number(2, &format) || !file.number(2, &tracks) || !file.number(2, &division) ||
        !file.skip(headerLength - 6))
        return false;
    if (format > 2 || tracks == 0 || (format == 0 && tracks != 1) || division == 0)
        return false;
    // Every announced track, in order; chunks of other kinds are passed over, as the format wants.
    for (quint32 found = 0; found < tracks;) {
        const qsizetype at = file.at();
        quint32 length = 0;
        if (!file.skip(4) || !file.number(4, &length) || !chunkName(bytes, at))
            return false;
        const qsizetype start = file.at();
        if (!file.skip(length))
            return false;
        if (bytes.mid(at, 4) == "MTrk") {
            if (!wholeTrack(bytes, start, start + qsizetype(length)))
                return false;
            ++found;
        }
    }
    return true;
}

QString tuneFileProblem(const QString& path) {
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.isFile())
        return QStringLiteral("ファイル %1 が見つかりません。").arg(shown);
    QFile file(path);
    if (!info.isReadable() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("ファイル %1 を読み込めません。").arg(shown);
    // The whole file is read before it counts as a tune: a damaged one would play nothing and say nothing.
    if (!isWholeMidiFile(file.readAll()))
        return QStringLiteral("ファイル %1 は MIDI ファイルではないため、再生できません。").arg(shown);
    return QString();
}

} // namespace platform

/*
 * Writes a 200 MB file of pseudo-random bytes once, on first use, and shares it for the rest of
 * the run.
 */
#include "VariedFile.h"

#include <QByteArray>
#include <QFile>

namespace quorvia::bench {

const VariedFile& VariedFile::ofTwoHundredMB()
{
    static const VariedFile file;
    return file;
}

VariedFile::VariedFile() : m_path(m_dir.filePath(QStringLiteral("quorvia.adz")))
{
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(m_path));
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    // Must not be zero, since the shifts and XORs below would then yield only zeros.
    quint32 x = 2463534242u;
    for (qint64 written = 0; written < Bytes; written += chunk.size()) {
        for (char& c : chunk) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x);
        }
        file.write(chunk);
    }
}

} // namespace quorvia::bench

/*
 * Keeps key and value pairs in a plain list in write order and turns them into a versioned byte
 * stream and back. Lookups by key share one linear search, whose -1 stands for an absent key.
 * Reads made through readProperty() are also logged in a separate list, which is not part of the
 * byte form.
 */
#include "imagecontrol/PictobindPropertyBag.h"

#include <QDataStream>
#include <QIODevice>

namespace {
constexpr quint32 kBagMagic = 0x50424147; // "PBAG"
constexpr quint32 kBagVersion = 1;
} // namespace

PictobindPropertyBag::PictobindPropertyBag() = default;

qsizetype PictobindPropertyBag::indexOf(const QString& key) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).first == key)
            return i;
    }
    return -1;
}

QVariant PictobindPropertyBag::readProperty(const QString& key, const QVariant& defaultValue) const
{
    m_reads.append(key);
    const qsizetype i = indexOf(key);
    return i < 0 ? defaultValue : m_entries.at(i).second;
}

void PictobindPropertyBag::writeProperty(const QString& key, const QVariant& value,
                                         const QVariant& defaultValue)
{
    const qsizetype i = indexOf(key);
    // An earlier entry goes first, so a rewritten key moves to the end of the order: with A, B
    // stored, writing A again gives B, A.
    if (i >= 0)
        m_entries.removeAt(i);
    if (value == defaultValue)
        return;
    m_entries.append({key, value});
}

bool PictobindPropertyBag::contains(const QString& key) const
{
    return indexOf(key) >= 0;
}

QVariant PictobindPropertyBag::value(const QString& key) const
{
    const qsizetype i = indexOf(key);
    return i < 0 ? QVariant() : m_entries.at(i).second;
}

QStringList PictobindPropertyBag::keys() const
{
    QStringList result;
    for (const auto& entry : m_entries)
        result.append(entry.first);
    return result;
}

void PictobindPropertyBag::clear()
{
    m_entries.clear();
    m_reads.clear();
}

QByteArray PictobindPropertyBag::toByteArray() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version is pinned, here and in fromByteArray(), so that the layout does not
    // depend on the Qt release in use.
    out.setVersion(QDataStream::Qt_6_0);
    out << kBagMagic << kBagVersion << quint32(m_entries.size());
    for (const auto& entry : m_entries)
        out << entry.first << entry.second;
    return bytes;
}

PictobindPropertyBag PictobindPropertyBag::fromByteArray(const QByteArray& bytes, bool* ok)
{
    if (ok)
        *ok = false;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0, count = 0;
    in >> magic >> version >> count;
    if (in.status() != QDataStream::Ok || magic != kBagMagic || version != kBagVersion)
        return {};
    PictobindPropertyBag bag;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        QVariant value;
        in >> key >> value;
        // Checked after every entry, so a count larger than the data ends at the first short read,
        // and the entries read so far are dropped.
        if (in.status() != QDataStream::Ok)
            return {};
        bag.m_entries.append({key, value});
    }
    if (ok)
        *ok = true;
    return bag;
}

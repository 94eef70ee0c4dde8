#pragma once

#include "imagecontrol/PictobindExport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

/// The keyed property bag in which a host stores a control's persisted properties with its
/// window: keys to QVariant values, kept in the order they were written.
///
/// A host saves by handing an empty bag to Pictobind::writeProperties() and keeping the bag
/// (toByteArray() gives a QDataStream form of it); it loads by handing the kept bag to
/// Pictobind::readProperties().
class PICTOBIND_EXPORT PictobindPropertyBag {
public:
    PictobindPropertyBag();

    /// The stored value of `key`, or `defaultValue` when the key was not written.
    /// Every read is noted (see readKeys()).
    QVariant readProperty(const QString& key, const QVariant& defaultValue = QVariant()) const;
    /// Stores `value` under `key` unless it equals `defaultValue`; a value equal to its default
    /// is not written (and an earlier entry of that key is dropped).
    void writeProperty(const QString& key, const QVariant& value, const QVariant& defaultValue = QVariant());

    bool contains(const QString& key) const;
    /// The stored value of `key` (an invalid QVariant when absent); not noted as a read.
    QVariant value(const QString& key) const;
    /// The stored keys in the order they were written.
    QStringList keys() const;
    /// The keys asked for through readProperty(), in the order asked.
    QStringList readKeys() const { return m_reads; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear();

    /// The bag as bytes (QDataStream), for a host that keeps it in a file or a database field.
    QByteArray toByteArray() const;
    /// The bag from toByteArray()'s bytes; an empty bag and `*ok` false if they are not one.
    static PictobindPropertyBag fromByteArray(const QByteArray& bytes, bool* ok = nullptr);

private:
    PICTOBIND_NO_EXPORT qsizetype indexOf(const QString& key) const;

    QList<std::pair<QString, QVariant>> m_entries;
    mutable QStringList m_reads;
};

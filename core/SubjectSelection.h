#pragma once

#include "core/PersianCalendar.h"

#include <QString>
#include <QStringList>

namespace quorvia {

/// Which subjects an export takes, always in stored order.
struct SubjectSelection {
    enum class Kind {
        All,        ///< every subject
        Group,      ///< the subjects of one group letter
        Registered, ///< the subjects registered from one solar day to another, both included
        Codes,      ///< the subjects with one of the listed codes
    };

    Kind kind = Kind::All;
    QString group;
    PersianDate from;
    PersianDate to;
    QStringList codes;

    static SubjectSelection all() { return {}; }
    static SubjectSelection ofGroup(const QString& letter) { return {Kind::Group, letter, {}, {}, {}}; }
    static SubjectSelection registered(const PersianDate& first, const PersianDate& last)
    {
        return {Kind::Registered, {}, first, last, {}};
    }
    static SubjectSelection ofCodes(const QStringList& list) { return {Kind::Codes, {}, {}, {}, list}; }
};

} // namespace quorvia

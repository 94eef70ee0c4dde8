#pragma once

#include <QDateTime>
#include <QString>

namespace quorvia {

/// A sheet typed a second time, blind, and found to agree with the first entry once its
/// differences were resolved: who typed it (the system's user name), when, and how many items
/// the two entries differed in.
struct SheetVerification {
    QString code;
    QString verifiedBy;
    QDateTime verifiedAt;
    int differing = 0;

    bool operator==(const SheetVerification&) const = default;
};

} // namespace quorvia

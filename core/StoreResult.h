#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace quorvia {

/// Why a store operation did not do what it was asked. The windows name each kind in their own
/// words; the core never writes text for the user.
enum class FailureKind {
    NoCode,      ///< nothing was left of the code as typed
    NotFound,    ///< no record has that key (the read itself worked)
    Duplicate,   ///< the key is taken, perhaps by a record another workstation stored meanwhile
    Gone,        ///< the record was removed, or its key changed, since it was read
    InUse,       ///< another program holds the database; nothing was done, try again
    Invalid,     ///< a value the record cannot hold; `detail` names it
    ReadFailed,  ///< the store could not be read
    WriteFailed, ///< the store refused the change; nothing of it was stored
    Changed,     ///< the stored record no longer holds what was read: another workstation changed
                 ///< it meanwhile; nothing was stored (read it again to see what it holds now)
};

/// A failed operation: its kind and, for the log and for messages that show it on a line of its
/// own, what the store or the file said (English or a name; never Persian text made here).
struct Failure {
    FailureKind kind = FailureKind::WriteFailed;
    QString detail;
    /// For Invalid: the item, column or line the value belongs to (0 when none).
    int where = 0;
};

/// Marks a finished operation that has no value to return.
struct Done {
    bool operator==(const Done&) const = default;
};

/// What every store operation returns: the value, or the failure.
template <typename T> class StoreResult {
public:
    StoreResult(T value) : m_value(std::move(value)) {}
    StoreResult(Failure failure) : m_value(std::move(failure)) {}
    StoreResult(FailureKind kind, QString detail = {}) : m_value(Failure{kind, std::move(detail)}) {}

    bool ok() const { return std::holds_alternative<T>(m_value); }
    explicit operator bool() const { return ok(); }
    /// Only when ok().
    const T& value() const& { return std::get<T>(m_value); }
    T& value() & { return std::get<T>(m_value); }
    T&& value() && { return std::get<T>(std::move(m_value)); }
    const T* operator->() const { return &value(); }
    const T& operator*() const { return value(); }
    /// Only when !ok().
    const Failure& failure() const { return std::get<Failure>(m_value); }
    /// The kind of the failure; none when ok().
    std::optional<FailureKind> failureKind() const
    {
        return ok() ? std::nullopt : std::optional<FailureKind>(failure().kind);
    }
    bool failedWith(FailureKind kind) const { return !ok() && failure().kind == kind; }

private:
    std::variant<T, Failure> m_value;
};

using StoreOutcome = StoreResult<Done>;

} // namespace quorvia

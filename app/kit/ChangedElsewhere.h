#pragma once

#include "core/AnswerSheet.h"
#include "core/StoreResult.h"
#include "core/SubjectRecord.h"

#include <QList>
#include <QString>

class QWidget;

namespace quorvia {

/// A save refused because another workstation changed the subject since the window read it:
/// what differs (theirs, as stored now, and yours, as on screen) and what the user does about it.
class ChangedElsewhere {
public:
    enum class Choice {
        Reload,    ///< show what is stored now; what was typed is dropped
        StoreMine, ///< store what is on screen over theirs, on purpose
        Keep,      ///< nothing now: the window stays as it is, nothing stored
    };

    struct Difference {
        QString field;
        QString theirs;
        QString yours;
        bool operator==(const Difference&) const = default;
    };

    /// The identity fields and scores that were changed elsewhere since `asRead`.
    static QList<Difference> between(const SubjectRecord& asRead, const SubjectRecord& theirs,
                                     const SubjectRecord& yours);
    /// The items whose stored responses were changed elsewhere since `asRead`.
    static QList<Difference> between(const AnswerSheet& asRead, const AnswerSheet& theirs,
                                     const AnswerSheet& yours);

    /// The message naming the differences, one a line.
    static QString message(const QList<Difference>& differences);
    /// Asks the user (through Dialogs) what to do.
    static Choice ask(QWidget* parent, const QList<Difference>& differences);

    /// Stores the pending items of `sheet` while the stored sheet is still `asRead`; after a
    /// store, `asRead` is the sheet as stored and nothing is pending. When another workstation
    /// changed it, reads it again and asks: Reload puts theirs into `sheet` and `asRead` with
    /// nothing pending, StoreMine stores the sheet on screen over it. Changed when nothing was
    /// stored and the user has been told (reloaded, or kept as typed); any other failure as the
    /// store or the read returned it, not yet told.
    static StoreOutcome saveSheet(QWidget* parent, AnswerSheet& asRead, AnswerSheet& sheet,
                                  QList<int>& pending);
    /// The same for a subject's identity: stores `wanted` over `asRead` (SubjectRegistry). On
    /// Reload `asRead` is theirs and the window shows it; StoreMine stores the fields the user
    /// changed over theirs, and `asRead` is then what is stored.
    static StoreOutcome saveIdentity(QWidget* parent, SubjectRecord& asRead, const SubjectRecord& wanted);
};

} // namespace quorvia

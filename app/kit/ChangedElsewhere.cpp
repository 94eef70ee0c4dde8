/*
 * Settles a store refused because another workstation changed the same data first. Both save
 * methods try the store, and on a Changed failure read the stored version again, list what differs
 * from the version first read, and ask the user whether to reload, keep editing or store over it.
 * Storing over it takes the fresh version as the new asRead and tries again, so a further change
 * leads to a further question. The caller's asRead is thus the shared baseline, and it must move
 * on only together with what was really read or stored.
 */
#include "kit/ChangedElsewhere.h"

#include "core/AnswerSheetStore.h"
#include "core/SubjectRegistry.h"
#include "kit/Dialogs.h"
#include "kit/KitTexts.h"

#include <QMessageBox>

namespace quorvia {

namespace {

// For display only: comparisons use the raw values, so the marker for an empty value never takes
// part in them.
QString shown(const QString& value)
{
    return value.isEmpty() ? kit::EmptyValue : value;
}

// A null score becomes empty text, so scores are compared by how they read and not by the type the
// variant holds.
QString shownScore(const QVariant& score)
{
    return score.isNull() ? QString() : score.toString();
}

} // namespace

// Lists what the other side changed, not what the user changed. With an age read as 30, theirs 31
// and yours 30 is listed; theirs 30 and yours 32 is not, as nobody else touched it.
QList<ChangedElsewhere::Difference> ChangedElsewhere::between(const SubjectRecord& asRead,
                                                              const SubjectRecord& theirs,
                                                              const SubjectRecord& yours)
{
    // The order here is the order of the lines in the message.
    const std::pair<QString SubjectRecord::*, const QString&> fields[] = {
        {&SubjectRecord::fName, kit::FieldFirstName}, {&SubjectRecord::lName, kit::FieldLastName},
        {&SubjectRecord::sen, kit::FieldAge},         {&SubjectRecord::jens, kit::FieldGender},
        {&SubjectRecord::taahol, kit::FieldMarital},  {&SubjectRecord::tahsil, kit::FieldEducation},
        {&SubjectRecord::date, kit::FieldDate},       {&SubjectRecord::time, kit::FieldTime},
        {&SubjectRecord::group, kit::FieldGroup},
    };
    QList<Difference> differences;
    for (const auto& [field, name] : fields)
        if (asRead.*field != theirs.*field)
            differences.append({name, shown(theirs.*field), shown(yours.*field)});
    for (const ScaleInfo& s : ScaleTable()) {
        const QString before = shownScore(asRead.scores[s.index]);
        const QString now = shownScore(theirs.scores[s.index]);
        if (before != now)
            differences.append({kit::FieldScore.arg(s.caption.toString()), shown(now),
                                shown(shownScore(yours.scores[s.index]))});
    }
    return differences;
}

QList<ChangedElsewhere::Difference>
ChangedElsewhere::between(const AnswerSheet& asRead, const AnswerSheet& theirs, const AnswerSheet& yours)
{
    QList<Difference> differences;
    for (int item : asRead.itemsDifferingFrom(theirs))
        differences.append({kit::FieldItem.arg(item), shown(theirs.response(item).text()),
                            shown(yours.response(item).text())});
    return differences;
}

// The list may be empty; the heading is then left out, but the opening sentence and the closing
// question remain.
QString ChangedElsewhere::message(const QList<Difference>& differences)
{
    QStringList lines{kit::ChangedMeanwhile};
    if (!differences.isEmpty())
        lines << QString() << kit::ChangedFieldsHeading;
    // One arg() call fills all the places at once, so a "%2" inside a stored value is not taken
    // for a place to fill.
    for (const Difference& d : differences)
        lines << kit::ChangedFieldLine.arg(d.field, d.theirs, d.yours);
    lines << QString() << kit::ChangedWhatNow;
    return lines.join(QLatin1Char('\n'));
}

ChangedElsewhere::Choice ChangedElsewhere::ask(QWidget* parent, const QList<Difference>& differences)
{
    // The standard buttons serve only as identifiers for the three captions; Cancel is the default
    // because it changes nothing.
    const QMessageBox::StandardButton answer =
        Dialogs::choose(parent, message(differences), kit::MessageTitle, QMessageBox::Warning,
                        {{QMessageBox::Reset, kit::ReloadCaption},
                         {QMessageBox::Save, kit::StoreMineCaption},
                         {QMessageBox::Cancel, kit::KeepCaption}},
                        QMessageBox::Cancel);
    switch (answer) {
    case QMessageBox::Reset:
        return Choice::Reload;
    case QMessageBox::Save:
        return Choice::StoreMine;
    // Any answer other than the two above counts as Keep, so nothing is overwritten or discarded
    // without an explicit choice.
    default:
        return Choice::Keep;
    }
}

// With Reload or Keep the result is still the Changed failure, since nothing was stored. Reload
// replaces the sheet and empties pending; Keep leaves pending filled, so the items can be saved
// later.
StoreOutcome ChangedElsewhere::saveSheet(QWidget* parent, AnswerSheet& asRead, AnswerSheet& sheet,
                                         QList<int>& pending)
{
    if (pending.isEmpty())
        return Done{};
    StoreOutcome stored = AnswerSheetStore::save(asRead, sheet, pending);
    // Asked again if yet another change came between the question and the store over it.
    while (stored.failedWith(FailureKind::Changed)) {
        const StoreResult<AnswerSheet> theirs = AnswerSheetStore::load(asRead.code);
        // The sheet had been read before, so not finding it now is reported as Gone; other
        // failures pass through as they are.
        if (!theirs)
            return theirs.failedWith(FailureKind::NotFound) ? StoreOutcome(FailureKind::Gone)
                                                            : StoreOutcome(theirs.failure());
        switch (ask(parent, between(asRead, *theirs, sheet))) {
        case Choice::Reload:
            asRead = *theirs;
            sheet = *theirs;
            pending.clear();
            return stored;
        case Choice::Keep:
            return stored;
        case Choice::StoreMine:
            asRead = *theirs;
            // Taken from the whole sheet, not from the earlier pending list. If item 5 was edited
            // here and item 9 changed elsewhere, both differ from theirs and both are written with
            // this sheet's responses. If none differ, there is nothing left to store.
            pending = sheet.itemsDifferingFrom(*theirs);
            stored =
                pending.isEmpty() ? StoreOutcome(Done{}) : AnswerSheetStore::save(asRead, sheet, pending);
            break;
        }
    }
    if (stored) {
        // Only the stored items enter the baseline; this must come before pending is cleared, as
        // pending says which they are.
        for (int item : std::as_const(pending))
            asRead.setResponse(item, sheet.response(item));
        pending.clear();
    }
    return stored;
}

StoreOutcome ChangedElsewhere::saveIdentity(QWidget* parent, SubjectRecord& asRead,
                                            const SubjectRecord& wanted)
{
    // A working copy, because wanted is const: after Reload the fresh values reach the caller
    // through asRead alone.
    SubjectRecord mine = wanted;
    StoreOutcome stored = SubjectRegistry::saveIdentity(asRead, mine);
    while (stored.failedWith(FailureKind::Changed)) {
        const StoreResult<SubjectRecord> theirs = SubjectRegistry::readIdentity(asRead.code);
        if (!theirs)
            return theirs.failedWith(FailureKind::NotFound) ? StoreOutcome(FailureKind::Gone)
                                                            : StoreOutcome(theirs.failure());
        switch (ask(parent, between(asRead, *theirs, mine))) {
        case Choice::Reload:
            asRead = *theirs;
            return stored;
        case Choice::Keep:
            return stored;
        case Choice::StoreMine: {
            // What the user changed, over what the other workstation stored.
            SubjectRecord over = *theirs;
            // Must run before asRead is replaced, since the old baseline shows which fields are
            // the user's. If the user changed the first name and the other side the last name, the
            // result carries both changes. A field changed by both takes the user's value.
            for (QString SubjectRecord::*field :
                 {&SubjectRecord::fName, &SubjectRecord::lName, &SubjectRecord::sen, &SubjectRecord::jens,
                  &SubjectRecord::taahol, &SubjectRecord::tahsil, &SubjectRecord::date, &SubjectRecord::time,
                  &SubjectRecord::group})
                if (mine.*field != asRead.*field)
                    over.*field = mine.*field;
            asRead = *theirs;
            mine = over;
            stored = SubjectRegistry::saveIdentity(asRead, mine);
            break;
        }
        }
    }
    if (stored) {
        // The new baseline takes the identity fields just stored, but keeps the code and scores
        // last read, whatever wanted held for them.
        SubjectRecord now = mine;
        now.code = asRead.code;
        now.scores = asRead.scores;
        asRead = now;
    }
    return stored;
}

} // namespace quorvia

#pragma once

#include "core/AnswerRecord.h"
#include "core/SubjectRecord.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace quorvia::test {

/// A subject as a test stores it: its IDE row and its Answer row, written through the
/// program's own record types. Unset identity columns and answers are stored empty (null).
///
///     SubjectBuilder(u"7"_s).names(u"علي"_s, u"رضايي"_s).answer(3, u"5"_s).store();
class SubjectBuilder {
public:
    explicit SubjectBuilder(const QString& code);

    SubjectBuilder& names(const QString& fName, const QString& lName);
    /// Any identity column: identity(&SubjectRecord::sen, u"34"_s).
    SubjectBuilder& identity(QString SubjectRecord::*column, const QString& value);
    /// The score of the scale stored in that score column ("mahroom", …).
    SubjectBuilder& score(const QString& scoreColumn, const QVariant& value);
    SubjectBuilder& answer(int item, const QString& value);
    /// Answers of item 1 onwards, in order.
    SubjectBuilder& answers(const QStringList& values);
    /// The same answer to all 75 items.
    SubjectBuilder& answerAll(const QString& value);
    /// Stores no IDE row: an Answer row left behind without its subject.
    SubjectBuilder& withoutIdentity();
    /// Stores no Answer row: a subject registered but never tested.
    SubjectBuilder& withoutAnswers();

    /// Writes the rows; fails the running test when one cannot be stored.
    void store() const;

    /// Stores many subjects in one transaction, for exports of many rows: codes 1001, 1002, …,
    /// each with the first name "نام", group C and item 1 answered 3. Fails the running test when
    /// they cannot be stored.
    static void storeMany(int subjects);

private:
    SubjectRecord m_subject;
    AnswerRecord m_answers;
    bool m_withIdentity = true;
    bool m_withAnswers = true;
};

} // namespace quorvia::test

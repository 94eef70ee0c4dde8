// The subject directory's reads: a list read a page at a time, and reads that fail told as
// failures, never as a subject that is not there.
#include "SubjectBuilder.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "UnreadableStore.h"
#include "core/Database.h"
#include "core/ScoringStore.h"
#include "core/SubjectListQuery.h"
#include "core/SubjectLookup.h"
#include "core/SubjectRegistry.h"
#include "core/SubjectRemoval.h"

#include <QtTest>

#include <memory>

using namespace quorvia;
using namespace Qt::StringLiterals;
using quorvia::test::openDatabases;
using quorvia::test::SubjectBuilder;
using quorvia::test::TestAppDir;

namespace {

enum class Pick { All, AnyOfNames, EmptyGroup, FoldedName };
enum class Read { ListPage, Lookup, ScoringLoad, Registration };

} // namespace

Q_DECLARE_METATYPE(Pick)
Q_DECLARE_METATYPE(Read)

namespace {

const QList<SubjectField> Fields{SubjectField::Code, SubjectField::FName, SubjectField::Group};

// Five subjects in stored order; the first name written with either yeh.
void storeSubjects()
{
    const struct {
        QString code, fName, group;
    } subjects[] = {
        {u"1"_s, u"علي"_s, u"A"_s}, {u"2"_s, u"علی"_s, u"B"_s},  {u"3"_s, u"مريم"_s, QString()},
        {u"4"_s, u"علي"_s, u"A"_s}, {u"5"_s, u"سارا"_s, u"B"_s},
    };
    for (const auto& s : subjects)
        SubjectBuilder(s.code).names(s.fName, u"رضايي"_s).identity(&SubjectRecord::group, s.group).store();
}

SubjectListQuery::Selection selection(Pick pick)
{
    switch (pick) {
    case Pick::All:
        return SubjectListQuery::all();
    case Pick::AnyOfNames:
        return SubjectListQuery::withAnyOf(SubjectField::FName, {u"علي"_s, u"علی"_s});
    case Pick::EmptyGroup:
        return SubjectListQuery::withEmpty(SubjectField::Group);
    case Pick::FoldedName:
        break;
    }
    return SubjectListQuery::withFolded(SubjectField::FName, u"علي"_s, {{QChar(u'ی'), QChar(u'ي')}}, false);
}

// The codes of the whole list, read page after page as the directory reads them.
QStringList walk(const SubjectListQuery::Selection& picked, int limit)
{
    const SubjectListQuery query(Fields);
    QStringList codes;
    std::optional<qint64> after;
    for (;;) {
        const StoreResult<QList<SubjectListRow>> page = query.page(picked, after, limit);
        if (!page) {
            qWarning("a page failed: %s", qPrintable(page.failure().detail));
            return {u"<failed>"_s};
        }
        for (const SubjectListRow& row : *page) {
            codes << row.values.value(0).toString();
            after = row.id;
        }
        if (page->size() < limit)
            return codes;
    }
}

} // namespace

class TestSubjectList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pagesMakeTheWholeList_data();
    void pagesMakeTheWholeList();
    void pageHoldsTheFieldsAsked();
    void rowsRemovedBetweenPagesAreNeitherSkippedNorRepeated();
    void failedReadIsAFailure_data();
    void failedReadIsAFailure();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestSubjectList::init()
{
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(openDatabases().ok);
}

void TestSubjectList::cleanup()
{
    Database::closeAll();
    m_dir.reset();
}

void TestSubjectList::pagesMakeTheWholeList_data()
{
    QTest::addColumn<Pick>("pick");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("every subject") << Pick::All << QStringList{"1", "2", "3", "4", "5"};
    QTest::newRow("any of two spellings") << Pick::AnyOfNames << QStringList{"1", "2", "4"};
    QTest::newRow("empty field") << Pick::EmptyGroup << QStringList{"3"};
    QTest::newRow("folded letters") << Pick::FoldedName << QStringList{"1", "2", "4"};
}

void TestSubjectList::pagesMakeTheWholeList()
{
    // Pages of one row, of a size that divides the list or not, and one page for all: the
    // same list in stored order, each subject once.
    QFETCH(Pick, pick);
    QFETCH(QStringList, codes);
    storeSubjects();
    for (const int limit : {1, 2, 3, 5, 256})
        QVERIFY2(walk(selection(pick), limit) == codes,
                 qPrintable(u"pages of %1: %2"_s.arg(limit).arg(walk(selection(pick), limit).join(u','))));
}

void TestSubjectList::pageHoldsTheFieldsAsked()
{
    storeSubjects();
    const StoreResult<QList<SubjectListRow>> page =
        SubjectListQuery(Fields).page(SubjectListQuery::all(), {}, 3);
    QVERIFY(page.ok());
    QCOMPARE(page->size(), 3);
    QCOMPARE(page->at(1).values, (QVariantList{u"2"_s, u"علی"_s, u"B"_s}));
    // An empty group is stored as null, and shown as nothing.
    QVERIFY(page->at(2).values.value(2).toString().isEmpty());
    QVERIFY(page->at(0).id < page->at(1).id && page->at(1).id < page->at(2).id);
}

void TestSubjectList::rowsRemovedBetweenPagesAreNeitherSkippedNorRepeated()
{
    storeSubjects();
    const SubjectListQuery query(Fields);
    const StoreResult<QList<SubjectListRow>> first = query.page(SubjectListQuery::all(), {}, 2);
    QVERIFY(first.ok());
    QCOMPARE(first->size(), 2);
    // Another workstation deletes the last row shown and the next one meanwhile.
    QVERIFY(SubjectRemoval::remove(u"2"_s).ok());
    QVERIFY(SubjectRemoval::remove(u"3"_s).ok());
    const StoreResult<QList<SubjectListRow>> next = query.page(SubjectListQuery::all(), first->last().id, 2);
    QVERIFY(next.ok());
    QCOMPARE(next->size(), 2);
    QCOMPARE(next->at(0).values.value(0).toString(), u"4"_s);
    QCOMPARE(next->at(1).values.value(0).toString(), u"5"_s);
}

void TestSubjectList::failedReadIsAFailure_data()
{
    QTest::addColumn<Read>("read");
    QTest::newRow("directory page") << Read::ListPage;
    QTest::newRow("lookup by code") << Read::Lookup;
    QTest::newRow("answers for scoring") << Read::ScoringLoad;
    QTest::newRow("duplicate check of a registration") << Read::Registration;
}

void TestSubjectList::failedReadIsAFailure()
{
    // The subject is there; the store cannot be read. Each read says it failed (not "none",
    // not "in use"), and a registration stores nothing on a check it could not make.
    QFETCH(Read, read);
    storeSubjects();
    QString problem;
    QVERIFY2(test::UnreadableStore::make(&problem), qPrintable(problem));

    std::optional<FailureKind> kind;
    switch (read) {
    case Read::ListPage:
        kind = SubjectListQuery(Fields).page(SubjectListQuery::all(), {}, 10).failureKind();
        break;
    case Read::Lookup: {
        const SubjectLookup::Result found = SubjectLookup::find(u"1"_s, SubjectLookup::Needs::SubjectRow);
        QCOMPARE(int(found.outcome), int(SubjectLookup::Outcome::ReadFailed));
        return;
    }
    case Read::ScoringLoad:
        kind = ScoringStore::load(u"1"_s).failureKind();
        break;
    case Read::Registration: {
        SubjectRecord subject;
        subject.code = u"1"_s;
        kind = SubjectRegistry::registerSubject(subject).failureKind();
        break;
    }
    }
    QVERIFY(kind.has_value());
    QCOMPARE(int(*kind), int(FailureKind::ReadFailed));
}

QTEST_GUILESS_MAIN(TestSubjectList)
#include "tst_subjectlist.moc"

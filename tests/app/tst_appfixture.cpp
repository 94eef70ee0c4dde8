// The window tests' fixture: a message box that nobody answers fails the case with its text and
// is closed, and the run goes on, instead of waiting for CTest's timeout with nothing said.

#include "AppFixture.h"
#include "kit/Dialogs.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

using namespace quorvia;
using quorvia::test::AppFixture;

namespace {

const char ChildArgument[] = "--unanswered-box";
const QString BoxText = QStringLiteral("پيامي که کسي پاسخ نمي دهد");

// Run as a child process: a case that leaves a box open, and one after it.
class UnansweredBox : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_app.start(AppFixture::Databases::None)); }
    void cleanup() { m_app.stop(); }
    void leavesABoxOpen() { Dialogs::message(nullptr, BoxText, QStringLiteral("Quorvia")); }
    void runsAfterwards() { QVERIFY(!QApplication::activeModalWidget()); }

private:
    AppFixture m_app;
};

} // namespace

class TestAppFixture : public QObject {
    Q_OBJECT
private slots:
    void unansweredBoxFailsTheCase();
};

void TestAppFixture::unansweredBoxFailsTheCase()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildArgument)});
    QVERIFY2(child.waitForFinished(120000), "the case with a box nobody answers did not end");
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 1, qPrintable(out)); // one case failed
    const qsizetype failed = out.indexOf(QStringLiteral("FAIL!  : UnansweredBox::leavesABoxOpen()"));
    QVERIFY2(failed >= 0, qPrintable(out));
    QVERIFY2(out.indexOf(BoxText, failed) > failed, qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("PASS   : UnansweredBox::runsAfterwards()")), qPrintable(out));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().contains(QString::fromLatin1(ChildArgument))) {
        UnansweredBox cases;
        return QTest::qExec(&cases, QStringList{app.arguments().first()});
    }
    TestAppFixture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appfixture.moc"

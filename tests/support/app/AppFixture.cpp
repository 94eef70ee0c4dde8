/*
 * Brackets a window test case: start() ends whatever ran before, empties the dialog state, makes a
 * fresh directory, arms the message box guard and, if asked, opens the databases. stop() takes all
 * this down again and may run twice, since the destructor calls it too.
 */
#include "AppFixture.h"

#include "TestDatabases.h"
#include "kit/DatabaseProblemText.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"

#include <QtGlobal>

namespace quorvia::test {

namespace {
constexpr double ShortAutoConfirm = 0.01;
} // namespace

AppFixture::~AppFixture()
{
    stop();
}

void AppFixture::installFonts()
{
    installFontSubstitutions();
}

bool AppFixture::start(Databases databases, AutoConfirm confirm)
{
    stop();
    Dialogs::reset();
    if (confirm == AutoConfirm::Short)
        Dialogs::setAutoConfirmScale(ShortAutoConfirm);
    m_dir.emplace();
    m_guard.start();
    return databases == Databases::None || openDatabases();
}

void AppFixture::stop()
{
    // Windows go first, while their directory still exists. One the test already deleted left a
    // null QPointer, and deleting null does nothing.
    for (const QPointer<QWidget>& window : std::as_const(m_windows))
        delete window.data();
    m_windows.clear();
    m_guard.stop();
    Dialogs::reset();
    m_dir.reset();
}

bool AppFixture::openDatabases()
{
    const DatabaseStatus status = test::openDatabases();
    if (!status.ok)
        qWarning("the databases could not be opened: %s %s", qPrintable(status.file),
                 qPrintable(DatabaseProblemText::unusable(status)));
    return status.ok;
}

QString AppFixture::path() const
{
    Q_ASSERT(m_dir);
    return m_dir->path();
}

QString AppFixture::file(const QString& name) const
{
    Q_ASSERT(m_dir);
    return m_dir->file(name);
}

} // namespace quorvia::test

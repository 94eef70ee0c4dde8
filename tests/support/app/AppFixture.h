#pragma once

#include "ModalBoxGuard.h"
#include "TestAppDir.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>

#include <optional>
#include <utility>

namespace quorvia::test {

/// What a window test starts each case from: an empty application directory of its own with
/// the program's databases open in it, the dialog seam emptied and messages that close
/// themselves closing at once. A test keeps one as a member, starts it in init() and stops it
/// in cleanup() after deleting its windows. While started, a message box, prompt or file
/// dialog that nobody answers fails the case with its text (ModalBoxGuard) instead of waiting
/// for CTest's timeout.
class AppFixture {
public:
    enum class Databases { Open, None };
    /// Short: a self-closing message closes after 1/100 of its interval. AsShipped: after the
    /// interval the user sees (for tests that answer such a message themselves).
    enum class AutoConfirm { Short, AsShipped };

    AppFixture() = default;
    ~AppFixture();
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;

    /// Once per test program (initTestCase): the font families the windows ask for mapped to
    /// the installed ones.
    static void installFonts();

    /// Starts a case (stopping the previous one); false, with a warning, when the databases
    /// could not be opened.
    [[nodiscard]] bool start(Databases databases = Databases::Open, AutoConfirm confirm = AutoConfirm::Short);
    /// Ends the case: the dialog seam emptied, the databases closed, the directory removed.
    void stop();

    /// Opens the databases of the current application directory; see openDatabases().
    [[nodiscard]] static bool openDatabases();

    QString path() const;
    QString file(const QString& name) const;

    /// Makes a window for the case, shows it and waits until it is on screen. The fixture deletes
    /// it when the case ends (stop()), before the databases close; a test may delete it sooner.
    template <typename Window, typename... Args> Window* show(Args&&... args)
    {
        auto* window = new Window(std::forward<Args>(args)...);
        m_windows.append(window);
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("%s did not show", window->metaObject()->className());
        return window;
    }

private:
    QList<QPointer<QWidget>> m_windows;
    std::optional<TestAppDir> m_dir;
    ModalBoxGuard m_guard;
};

} // namespace quorvia::test

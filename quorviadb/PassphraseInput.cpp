#include "PassphraseInput.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace quorvia {

namespace {

constexpr char CtrlC = 0x03;
constexpr char CtrlD = 0x04;
constexpr char Backspace = 0x08;
constexpr char Delete = 0x7f;

// One byte; 0 at the end, -1 on an error.
ssize_t readByte(int fd, char* c)
{
    for (;;) {
        const ssize_t n = ::read(fd, c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

void writeText(int fd, const QByteArray& text)
{
    for (qsizetype done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + done, static_cast<size_t>(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

// The controlling terminal with echo off and keys read one by one, put back as it was.
class QuietTerminal {
public:
    QuietTerminal() : m_fd(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        if (m_fd < 0 || ::tcgetattr(m_fd, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG);
        quiet.c_cc[VMIN] = 1;
        quiet.c_cc[VTIME] = 0;
        m_ready = ::tcsetattr(m_fd, TCSAFLUSH, &quiet) == 0;
    }
    ~QuietTerminal()
    {
        if (m_ready)
            ::tcsetattr(m_fd, TCSAFLUSH, &m_saved);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;

    bool ready() const { return m_ready; }

    // A line typed after the prompt; nullopt when cancelled or the terminal went.
    std::optional<QByteArray> ask(const QString& prompt)
    {
        writeText(m_fd, prompt.toUtf8());
        QByteArray line;
        for (;;) {
            char c = 0;
            if (readByte(m_fd, &c) <= 0 || c == CtrlC || (c == CtrlD && line.isEmpty())) {
                writeText(m_fd, "\n");
                return std::nullopt;
            }
            if (c == '\r' || c == '\n')
                break;
            if (c == Backspace || c == Delete) {
                // A whole character goes, however many bytes it took.
                while (!line.isEmpty() && (static_cast<uchar>(line.back()) & 0xC0) == 0x80)
                    line.chop(1);
                if (!line.isEmpty())
                    line.chop(1);
                continue;
            }
            if (line.size() < PassphraseInput::MaxBytes)
                line.append(c);
        }
        writeText(m_fd, "\n");
        return line;
    }

private:
    int m_fd;
    termios m_saved{};
    bool m_ready = false;
};

std::nullopt_t refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

std::optional<QString> PassphraseInput::fromDescriptor(int fd, QString* error)
{
    QByteArray line;
    for (;;) {
        char c = 0;
        const ssize_t n = readByte(fd, &c);
        if (n < 0)
            return refuse(error,
                          QStringLiteral("the passphrase could not be read from file descriptor %1").arg(fd));
        if (n == 0 || c == '\n')
            break;
        if (line.size() >= MaxBytes)
            return refuse(error, QStringLiteral("the passphrase is longer than %1 bytes").arg(MaxBytes));
        line.append(c);
    }
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty())
        return refuse(error, QStringLiteral("no passphrase on file descriptor %1").arg(fd));
    return QString::fromUtf8(line);
}

std::optional<QString> PassphraseInput::fromTerminal(const QString& prompt, bool confirm, QString* error)
{
    QuietTerminal terminal;
    if (!terminal.ready())
        return refuse(
            error, QStringLiteral("no terminal to ask for the passphrase on (give it with --passphrase-fd)"));
    const std::optional<QByteArray> first = terminal.ask(prompt);
    if (!first || first->isEmpty())
        return refuse(error, QStringLiteral("no passphrase was typed"));
    if (confirm) {
        const std::optional<QByteArray> again = terminal.ask(QStringLiteral("The same passphrase again: "));
        if (!again || *again != *first)
            return refuse(error, QStringLiteral("the two passphrases typed differ"));
    }
    return QString::fromUtf8(*first);
}

} // namespace quorvia

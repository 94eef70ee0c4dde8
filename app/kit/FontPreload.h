#pragma once

#include <memory>

class QThread;

namespace quorvia {

/// Reads the catalogue of installed fonts, and looks up the fallback fonts of the windows' font
/// for Latin and Persian text, on a worker thread while start-up goes on (databases, window,
/// skin): the first text laid out would otherwise wait for all of it on the window's thread. Qt's
/// font database is safe to use from any thread; a caller that needs it sooner simply waits for
/// the read to end. Waits for the worker when destroyed.
class FontPreload {
public:
    FontPreload();
    ~FontPreload();
    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

private:
    std::unique_ptr<QThread> m_thread;
};

} // namespace quorvia

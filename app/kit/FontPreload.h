#pragma once

#include <thread>

namespace quorvia {

/// Reads the catalogue of installed fonts, and looks up the fallback fonts of the windows' font
/// for Latin and Persian text, on a worker thread while start-up goes on (databases, window,
/// skin): the first text laid out would otherwise wait for all of it on the window's thread. Qt's
/// font database is safe to use from any thread; a caller that needs it sooner simply waits for
/// the read to end. Waits for the worker when destroyed. A plain thread: a Qt thread would first
/// set up an event loop the worker never runs, and start half a millisecond later.
class FontPreload {
public:
    FontPreload();
    ~FontPreload() = default;
    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

private:
    std::jthread m_thread; // joined when destroyed
};

} // namespace quorvia

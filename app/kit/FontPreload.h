#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace quorvia {

/// Reads the catalogue of installed fonts, and looks up the fallback fonts of the windows' font
/// for Latin and Persian text, on a worker thread while start-up goes on (databases, window,
/// skin): the first text laid out would otherwise wait for all of it on the window's thread. Qt's
/// font database is safe to use from any thread; a caller that needs it sooner simply waits for
/// the read to end.
///
/// The worker is made first thing in main() and waits there until start() (after the application
/// object and the font substitutions): a thread made while the window thread keeps its processor
/// busy is queued behind it, on some machines for up to a scheduler tick, where a waiting thread
/// that is woken runs at once on a free processor.
class FontPreload {
public:
    /// The worker for the whole read; its result while it runs, and it is waited for, with the
    /// Reading start() gave.
    class Reading {
    public:
        explicit Reading(FontPreload& preload) : m_preload(preload) {}
        ~Reading() { m_preload.wait(); }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        FontPreload& m_preload;
    };

    FontPreload();
    /// A worker never started is let go without reading.
    ~FontPreload();
    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

    /// Lets the worker read (once the application object exists); the read is waited for when the
    /// returned Reading goes, which the caller keeps until before the application object goes.
    [[nodiscard]] Reading start();

private:
    enum class State { Waiting, Reading, Dropped };

    void run();
    void wait();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = State::Waiting;
    std::thread m_thread; // last: started once the members it uses exist
};

} // namespace quorvia

#pragma once

#include <condition_variable>
#include <mutex>

#include <pthread.h>
#include <sched.h>

namespace quorvia {

/// Reads the catalogue of installed fonts, and looks up the fallback fonts of the windows' font
/// for Latin and Persian text, on a worker thread while start-up goes on (databases, window,
/// skin): the first text laid out would otherwise wait for all of it on the window's thread. Qt's
/// font database is safe to use from any thread; a caller that needs it sooner simply waits for
/// the read to end.
///
/// The worker is made first thing in main(). It has fontconfig read its configuration and font
/// lists (two thirds of the catalogue's work, no Qt involved) while the application object is
/// made, then waits for start() (the application object and the font substitutions exist) to
/// have Qt list the fonts. It begins on another processor than the one making it: on some machines
/// a new thread is queued behind the busy thread that made it, for up to a scheduler tick (4 ms).
class FontPreload {
public:
    /// The read, waited for when this goes; kept by the caller until before the application
    /// object goes.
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
    /// A worker never started is let go without Qt's part of the reading.
    ~FontPreload();
    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

    /// Lets the worker have Qt list the fonts (once the application object exists).
    [[nodiscard]] Reading start();

private:
    enum class State { Waiting, Reading, Dropped };

    static void* threadMain(void* preload);
    void run();
    void wait();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = State::Waiting;
    cpu_set_t m_processors; // the program's, for the worker once it runs
    pthread_t m_thread{};
    bool m_joinable = false;
};

} // namespace quorvia

#pragma once

#include "core/SheetWriter.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvia {

/// Runs a SheetWriter on a thread of its own, fed with blocks of rows through a short queue, so
/// that the rows are read on one core while the file is written on the other. The queue holds a
/// few blocks at most, so memory stays the same for any number of rows.
class SheetWriterThread {
public:
    using Row = std::vector<ExportCell>;

    /// Rows handed over together. Blocks come back for reuse, their rows keeping their capacity.
    struct Block {
        std::vector<Row> rows;
        std::size_t used = 0;

        bool full() const { return used == rows.size(); }
    };

    static constexpr std::size_t BlockRows = 128;
    static constexpr std::size_t QueuedBlocks = 3;

    /// Starts the thread; `writer` has begun its file and is used by the thread alone until
    /// waitEnded() returns true.
    explicit SheetWriterThread(SheetWriter& writer);
    /// Cancels what is not written yet and waits for the thread.
    ~SheetWriterThread();
    SheetWriterThread(const SheetWriterThread&) = delete;
    SheetWriterThread& operator=(const SheetWriterThread&) = delete;

    /// An empty block to fill.
    Block takeBlock();
    /// Queues `block`, waiting at most `wait` for room. False when there was no room in time or
    /// the writer has ended (after a failure or a cancel); the block then stays the caller's.
    bool offer(Block& block, std::chrono::milliseconds wait);
    /// No more rows: the writer completes the file after the queued rows.
    void close();
    /// Stops the writer before its next row, or once the file is complete when it is completing
    /// it; the writer then abandons the file.
    void cancel();
    /// Waits at most `wait` for the writer to end; true once it has.
    bool waitEnded(std::chrono::milliseconds wait);
    /// Once ended: true when the writer completed the file, false after a failure or a cancel.
    bool completed() const;

private:
    void run();
    void end(bool completed);

    SheetWriter& m_writer;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed; // rows queued, room made, closed, cancelled or ended
    std::deque<Block> m_queue;
    std::vector<Block> m_spare;
    bool m_closed = false;
    bool m_ended = false;
    bool m_completed = false;
    std::atomic<bool> m_cancelled = false;
    std::thread m_thread; // last: it starts once everything above is ready
};

} // namespace quorvia

/*
 * Passes blocks of rows from the caller to a writer thread through a bounded queue and takes
 * emptied blocks back for reuse. One mutex guards the queue, the spare blocks and the state flags,
 * and one condition variable announces each change to both sides. Calls to the writer are made
 * outside the mutex, so a slow disk does not hold up the caller's timed waits.
 */
#include "core/SheetWriterThread.h"

namespace quorvia {

SheetWriterThread::SheetWriterThread(SheetWriter& writer) : m_writer(writer), m_thread([this] { run(); }) {}

SheetWriterThread::~SheetWriterThread()
{
    // Without this, join() would wait for ever on a thread that still expects rows.
    cancel();
    m_thread.join();
}

SheetWriterThread::Block SheetWriterThread::takeBlock()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_spare.empty()) {
            Block block = std::move(m_spare.back());
            m_spare.pop_back();
            return block;
        }
    }
    Block block;
    block.rows.resize(BlockRows);
    return block;
}

bool SheetWriterThread::offer(Block& block, std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_for(lock, wait, [this] { return m_ended || m_queue.size() < QueuedBlocks; }) ||
        m_ended)
        return false;
    m_queue.push_back(std::move(block));
    // The caller is left with a block of no rows, for which full() is true (0 == 0); it needs
    // takeBlock() before filling again.
    block = {};
    lock.unlock();
    m_changed.notify_all();
    return true;
}

void SheetWriterThread::close()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
}

void SheetWriterThread::cancel()
{
    {
        std::lock_guard lock(m_mutex); // so that a waiting thread cannot miss it
        m_cancelled = true;
    }
    m_changed.notify_all();
}

bool SheetWriterThread::waitEnded(std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, wait, [this] { return m_ended; });
}

bool SheetWriterThread::completed() const
{
    std::lock_guard lock(m_mutex);
    return m_completed;
}

void SheetWriterThread::end(bool completed)
{
    // Abandoning comes before `m_ended` is set, because from then on the owner may use the writer
    // again.
    if (!completed)
        m_writer.abandon();
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        m_completed = completed;
        m_queue.clear();
    }
    m_changed.notify_all();
}

void SheetWriterThread::run()
{
    for (;;) {
        Block block;
        {
            std::unique_lock lock(m_mutex);
            // Closing does not discard rows: the queue is drained first, and only an empty queue
            // leads to finish().
            m_changed.wait(lock, [this] { return m_cancelled || m_closed || !m_queue.empty(); });
            if (m_cancelled)
                break;
            if (m_queue.empty()) {
                // Closed, and every row is in the file: complete it. The library cannot be
                // stopped halfway through, so a cancel from now on waits for the end.
                lock.unlock();
                end(m_writer.finish());
                return;
            }
            block = std::move(m_queue.front());
            m_queue.pop_front();
        }
        m_changed.notify_all(); // room for the next block
        for (std::size_t r = 0; r < block.used; ++r) {
            // This leaves only the row loop; the check under the mutex on the next pass ends the
            // thread.
            if (m_cancelled.load(std::memory_order_relaxed))
                break;
            if (!m_writer.addRow(block.rows[r])) {
                end(false);
                return;
            }
        }
        block.used = 0;
        std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(block));
    }
    end(false);
}

} // namespace quorvia

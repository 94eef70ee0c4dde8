#include "FontPreload.h"

#include <QFontDatabase>
#include <QThread>

namespace quorvia {

FontPreload::FontPreload() : m_thread(QThread::create([] { QFontDatabase::families(); }))
{
    m_thread->start();
}

FontPreload::~FontPreload()
{
    m_thread->wait();
}

} // namespace quorvia

#include "TestAppDir.h"

#include "AppDir.h"

#include <QDir>

namespace quorvia::test {

TestAppDir::TestAppDir()
{
    setAppDir(m_dir.path());
}

TestAppDir::~TestAppDir()
{
    setAppDir(QString());
}

QString TestAppDir::file(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

} // namespace quorvia::test

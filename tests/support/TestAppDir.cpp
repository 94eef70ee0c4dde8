#include "TestAppDir.h"

#include "AppDir.h"
#include "Database.h"

#include <QDir>

namespace quorvia::test {

TestAppDir::TestAppDir()
{
    Database::closeAll();
    setAppDir(m_dir.path());
}

TestAppDir::~TestAppDir()
{
    Database::closeAll();
    setAppDir(QString());
}

QString TestAppDir::file(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

} // namespace quorvia::test

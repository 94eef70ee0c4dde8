#pragma once

#include <QTemporaryDir>

namespace quorvia::test {

/// A fresh, empty application directory for one test case; the previous one is restored
/// (and its database connections closed) when this goes out of scope.
class TestAppDir {
public:
    TestAppDir();
    ~TestAppDir();
    TestAppDir(const TestAppDir&) = delete;
    TestAppDir& operator=(const TestAppDir&) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

} // namespace quorvia::test

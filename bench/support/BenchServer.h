#pragma once

#include <QString>
#include <QTemporaryDir>

namespace quorvia::bench {

/// A throwaway PostgreSQL cluster of its own (scripts/pg-cluster) holding a copy of a main
/// database file, and an application directory whose quorvia.ini points the program at it.
/// The cluster is stopped and removed with this object.
class BenchServer {
public:
    /// Starts the cluster and copies `mainFile` (subjects, answers, questions) into it.
    explicit BenchServer(const QString& mainFile);
    ~BenchServer();
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    bool isReady() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }

    /// The application directory of a workstation on this server.
    QString appDir() const { return m_appDir.path(); }

private:
    bool cluster(const QString& action);

    QTemporaryDir m_work;
    QTemporaryDir m_appDir;
    QString m_info;
    bool m_started = false;
    QString m_problem;
};

} // namespace quorvia::bench

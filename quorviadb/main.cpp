// quorviadb [options] init|import FILE|export [--encrypt] FILE|check
// The administrator's tool for the PostgreSQL database a clinic's workstations share.

#include "AdminTool.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorviadb"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVIA_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    quorvia::AdminTool tool(out, err);
    return tool.run(QCoreApplication::arguments());
}

#include "BenchDatabase.h"

#include "AppDir.h"
#include "Database.h"
#include "Questionnaire.h"
#include "Schema.h"

#include <QSqlQuery>
#include <QStringList>

namespace quorvia::bench {

BenchDatabase::BenchDatabase(int subjects) : m_subjects(subjects)
{
    setAppDir(m_dir.path());
    Database::openAll();
    m_mainFile = Database::path(DatabaseKind::Main);
    QSqlDatabase db = Database::connection(DatabaseKind::Main);
    db.transaction();

    QStringList ideColumns{"\"Code\"", "\"FName\"", "\"LName\"", "\"Sen\"",
                           "\"Jens\"", "\"Group\"", "\"Date\""};
    for (const ScaleInfo& s : ScaleTable())
        ideColumns << Schema::quote(s.scoreColumn.toString());
    QSqlQuery ide(db);
    ide.prepare(
        QStringLiteral("INSERT INTO \"IDE\" (%1) VALUES (%2)")
            .arg(ideColumns.join(','), QStringList(ideColumns.size(), QStringLiteral("?")).join(',')));
    QStringList answerColumns{"\"Code\""};
    for (int i = 1; i <= ItemCount; ++i)
        answerColumns << Schema::quote(QString::number(i));
    QSqlQuery answer(db);
    answer.prepare(
        QStringLiteral("INSERT INTO \"Answer\" (%1) VALUES (%2)")
            .arg(answerColumns.join(','), QStringList(answerColumns.size(), QStringLiteral("?")).join(',')));

    QVariantList responses;
    for (int r = 1; r <= 6; ++r)
        responses << QString::number(r);
    const QStringList names{"علي", "مريم", "رضا", "زهرا", "حسين", "فاطمه"};
    for (int n = 1; n <= subjects; ++n) {
        const QString code = QString::number(n);
        int col = 0;
        ide.bindValue(col++, code);
        ide.bindValue(col++, names[n % names.size()]);
        ide.bindValue(col++, names[(n / 7) % names.size()]);
        ide.bindValue(col++, QString::number(18 + n % 50));
        ide.bindValue(col++, n % 2 ? QStringLiteral("مرد") : QStringLiteral("زن"));
        ide.bindValue(col++, QString(QChar(u'A' + n % 7)));
        ide.bindValue(col++, QStringLiteral("1405/09/23"));
        for (int k = 0; k < ScaleCount; ++k)
            ide.bindValue(col++, 5 + (n + k) % 26);
        ide.exec();
        answer.bindValue(0, code);
        for (int i = 1; i <= ItemCount; ++i)
            answer.bindValue(i, responses[(n + i) % 6]);
        answer.exec();
    }
    db.commit();
}

BenchDatabase& BenchDatabase::at(int subjects)
{
    static std::unique_ptr<BenchDatabase> current;
    if (!current || current->subjects() != subjects) {
        current.reset();
        current = std::make_unique<BenchDatabase>(subjects);
    }
    return *current;
}

BenchDatabase::~BenchDatabase()
{
    Database::closeAll();
    setAppDir(QString());
}

} // namespace quorvia::bench

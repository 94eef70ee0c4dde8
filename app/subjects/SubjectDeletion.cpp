/*
 * Removes a subject's rows through two record views that nameOf() and remove() select afresh by
 * code, so neither call relies on the other's selection.
 */
#include "subjects/SubjectDeletion.h"

#include "core/Schema.h"
#include "core/Transaction.h"

namespace quorvia {

SubjectDeletion::SubjectDeletion()
    : m_ide(DatabaseKind::Main, Schema::IDE::Table), m_answer(DatabaseKind::Main, Schema::Answer::Table)
{
}

QString SubjectDeletion::nameOf(const QString& code)
{
    if (!m_ide.selectBy(Schema::IDE::Code, code))
        return QString();
    return (m_ide.text(Schema::IDE::FName) + QLatin1Char(' ') + m_ide.text(Schema::IDE::LName)).trimmed();
}

SubjectDeletion::Result SubjectDeletion::remove(const QString& code)
{
    m_lastError.clear();
    Result result = Result::Failed;
    {
        Transaction transaction(DatabaseKind::Main);
        if (!transaction.isActive()) {
            m_lastError = QStringLiteral("no transaction");
        } else if (!m_ide.selectBy(Schema::IDE::Code, code)) {
            // The error text stays empty here; only the Failed outcomes set it.
            result = Result::NotFound;
        } else if (!m_ide.deleteRow()) {
            m_lastError = m_ide.lastError();
        } else if (m_answer.selectBy(Schema::Answer::Code, code) && !m_answer.deleteRow()) {
            // When no Answer row is found, the condition stops at selectBy() and control goes on
            // to the commit.
            m_lastError = m_answer.lastError();
        } else if (!transaction.commit()) {
            m_lastError = QStringLiteral("commit failed");
        } else {
            result = Result::Deleted;
        }
    }
    // Runs on every outcome, after the inner block has destroyed the transaction.
    m_ide.reread();
    m_answer.reread();
    return result;
}

} // namespace quorvia

#include "core/SubjectRowSource.h"

#include "core/Database.h"
#include "core/Questionnaire.h"
#include "core/Schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>

#include <array>

namespace quorvia {

namespace {

using IDE = Schema::IDE;
using Answer = Schema::Answer;

QString subjectColumn(const QString& name)
{
    return QStringLiteral("i.") + Schema::quote(name);
}

// Joins the responses of a row as it is read; stored responses are single digits.
constexpr QChar ResponseSeparator = QChar(31);

// The joined responses as ItemCount fields; false when the text holds another number of them.
bool splitResponses(QStringView joined, std::array<QStringView, ItemCount>& fields)
{
    std::size_t count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= joined.size(); ++i) {
        if (i < joined.size() && joined[i] != ResponseSeparator)
            continue;
        if (count == fields.size())
            return false;
        fields[count++] = joined.sliced(start, i - start);
        start = i + 1;
    }
    return count == fields.size();
}

// Integers below this are written as numbers (a double holds every one of them exactly).
constexpr qint64 MaxExactInteger = 1'000'000'000'000'000;

ExportCell textCell(const QString& value)
{
    return value.isEmpty() ? ExportCell::empty() : ExportCell::ofText(value);
}

} // namespace

SubjectRowSource::SubjectRowSource(const SubjectSelection& selection, ExportColumns columns)
    : m_columns(columns)
{
    using Kind = SubjectSelection::Kind;
    switch (selection.kind) {
    case Kind::All:
        break;
    case Kind::Group:
        m_where = subjectColumn(IDE::Group) + QStringLiteral(" = ?");
        m_values << selection.group;
        break;
    case Kind::Registered:
        // Dates are stored as year/month/day with zero-padded fields, so text order is date order.
        m_where = subjectColumn(IDE::Date) + QStringLiteral(" BETWEEN ? AND ?");
        m_values << FormatPersianDate(selection.from) << FormatPersianDate(selection.to);
        break;
    case Kind::Codes: {
        // One bound value holds the whole list, so that any number of codes is one statement.
        QJsonArray codes;
        for (const QString& code : selection.codes)
            codes.append(code);
        m_where =
            subjectColumn(IDE::Code) +
            (Database::isServer() ? QStringLiteral(" IN (SELECT json_array_elements_text(CAST(? AS json)))")
                                  : QStringLiteral(" IN (SELECT value FROM json_each(?))"));
        m_values << QString::fromUtf8(QJsonDocument(codes).toJson(QJsonDocument::Compact));
        break;
    }
    }
}

bool SubjectRowSource::run(QSqlQuery& query, const QString& what, std::optional<QVariantList> rows)
{
    QString text = QStringLiteral("SELECT %1 FROM %2 i").arg(what, Schema::quote(IDE::Table));
    if (rows && (m_columns & ExportColumn::Responses))
        // The first Answer row of the code, found through the index on Answer(Code).
        text += QStringLiteral(" LEFT JOIN %1 a ON a.%2 = (SELECT MIN(%2) FROM %1 WHERE %3 = %4)")
                    .arg(Schema::quote(Answer::Table), Schema::quote(Answer::ID), Schema::quote(Answer::Code),
                         subjectColumn(IDE::Code));
    if (!m_where.isEmpty())
        text += QStringLiteral(" WHERE ") + m_where;
    if (rows)
        text += QStringLiteral(" ORDER BY ") + subjectColumn(IDE::ID);
    query.setForwardOnly(true);
    if (!query.prepare(text)) {
        m_lastError = query.lastError().text();
        return false;
    }
    for (const QVariant& v : rows.value_or(QVariantList()) + m_values)
        query.addBindValue(v);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return false;
    }
    return true;
}

qint64 SubjectRowSource::count()
{
    QSqlQuery query(Database::connection(DatabaseKind::Main));
    if (!run(query, QStringLiteral("COUNT(*)")))
        return -1;
    if (!query.next()) {
        m_lastError = query.lastError().text();
        return -1;
    }
    return query.value(0).toLongLong();
}

std::vector<qint64> SubjectRowSource::identityTextBytes()
{
    QStringList what;
    for (const QString& c : IDE::identity())
        what << (Database::isServer() ? QStringLiteral("MAX(OCTET_LENGTH(%1))")
                                      : QStringLiteral("MAX(LENGTH(CAST(%1 AS BLOB)))"))
                    .arg(subjectColumn(c));
    QSqlQuery query(Database::connection(DatabaseKind::Main));
    if (!run(query, what.join(u',')))
        return {};
    if (!query.next()) {
        m_lastError = query.lastError().text();
        return {};
    }
    std::vector<qint64> bytes;
    for (int i = 0; i < what.size(); ++i)
        bytes.push_back(query.value(i).toLongLong()); // none stored: null, 0
    return bytes;
}

bool SubjectRowSource::next(std::vector<ExportCell>& cells)
{
    if (!m_query) {
        if (m_finished)
            return false;
        QStringList what;
        QVariantList leading; // values bound in the select list, before those of the selection
        if (m_columns & ExportColumn::Identity)
            for (const QString& c : IDE::identity())
                what << subjectColumn(c);
        if (m_columns & ExportColumn::Scores)
            for (int k = 0; k < ScaleCount; ++k)
                what << subjectColumn(IDE::score(k));
        if (m_columns & ExportColumn::Responses) {
            // The 75 responses come as one text, joined by a character no response holds, which
            // is several times cheaper to read than 75 values; the row id serves a row that
            // holds that character after all. One format() call builds the text (a missing
            // response gives an empty field), far cheaper for the database than 74 joins.
            QStringList items;
            for (int item = 1; item <= ItemCount; ++item)
                items << QStringLiteral("a.") + Schema::quote(Answer::item(item));
            what << QStringLiteral("a.") + Schema::quote(Answer::ID)
                 << QStringLiteral("format(?, %1)").arg(items.join(u','));
            leading << QStringList(ItemCount, QStringLiteral("%s")).join(ResponseSeparator);
        }
        if (what.isEmpty())
            what << subjectColumn(IDE::ID);
        m_query.emplace(Database::connection(DatabaseKind::Main));
        if (!run(*m_query, what.join(u','), leading)) {
            m_query.reset();
            m_finished = true;
            return false;
        }
    }
    if (m_query->next()) {
        fill(cells);
        return true;
    }
    if (m_query->lastError().isValid())
        m_lastError = m_query->lastError().text();
    m_query.reset(); // the read ends here; nothing of the table stays open
    m_finished = true;
    return false;
}

void SubjectRowSource::fill(std::vector<ExportCell>& cells) const
{
    cells.clear();
    int field = 0;
    // A null number is no text (a server's driver would read it as 0).
    const auto stored = [this, &field] {
        const QVariant value = m_query->value(field++);
        return value.isNull() ? QString() : value.toString();
    };
    if (m_columns & ExportColumn::Identity) {
        cells.push_back(ExportCell::ofStored(stored())); // code
        cells.push_back(textCell(stored()));             // first name
        cells.push_back(textCell(stored()));             // last name
        cells.push_back(ExportCell::ofStored(stored())); // age
        cells.push_back(textCell(stored()));             // gender
        cells.push_back(textCell(stored()));             // marital status
        cells.push_back(textCell(stored()));             // education
        const QString date = stored();
        const PersianDate solar = parsePersianDate(date);
        cells.push_back(textCell(date));
        cells.push_back(solar.isValid()
                            ? ExportCell::ofDate(dateOfPersian(solar.year, solar.month, solar.day))
                            : ExportCell::empty());
        cells.push_back(textCell(stored())); // time
        cells.push_back(textCell(stored())); // group
    }
    if (m_columns & ExportColumn::Scores)
        for (int k = 0; k < ScaleCount; ++k) {
            // Scores are stored as integers: taken as they are, not through their text.
            const QVariant score = m_query->value(field++);
            const bool integer = score.typeId() == QMetaType::LongLong || score.typeId() == QMetaType::Int;
            const qint64 value = score.toLongLong();
            cells.push_back(integer && !score.isNull() && value >= 0 && value < MaxExactInteger
                                ? ExportCell::ofNumber(double(value))
                                : ExportCell::ofStored(score.isNull() ? QString() : score.toString()));
        }
    if (m_columns & ExportColumn::Responses) {
        const QVariant answerRow = m_query->value(field++);
        const QString joined = m_query->value(field++).toString();
        std::array<QStringView, ItemCount> responses;
        if (splitResponses(joined, responses)) {
            for (const QStringView response : responses)
                cells.push_back(ExportCell::ofStored(response.trimmed()));
        } else {
            readResponses(answerRow, cells);
        }
    }
}

void SubjectRowSource::readResponses(const QVariant& answerRow, std::vector<ExportCell>& cells) const
{
    QStringList items;
    for (int item = 1; item <= ItemCount; ++item)
        items << Schema::quote(Answer::item(item));
    QSqlQuery query(Database::connection(DatabaseKind::Main));
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(items.join(u','), Schema::quote(Answer::Table), Schema::quote(Answer::ID)));
    query.addBindValue(answerRow);
    const bool found = query.exec() && query.next();
    for (int item = 0; item < ItemCount; ++item)
        cells.push_back(found ? ExportCell::ofStored(query.value(item).toString().trimmed())
                              : ExportCell::empty());
}

} // namespace quorvia

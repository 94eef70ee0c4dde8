#include "core/ClinicSettingsStore.h"

#include "core/AuditTrail.h"
#include "core/ClinicLogo.h"
#include "core/RecordView.h"
#include "core/Schema.h"
#include "core/Transaction.h"
#include "core/WholeFileWriter.h"

#include <QFile>

namespace quorvia {

namespace {

using Theme = Schema::Theme;

// The settings row in a view of its own; NotFound or ReadFailed when there is none to read.
std::optional<Failure> openRow(const RecordView& view)
{
    if (view.hasRow())
        return std::nullopt;
    if (!view.lastError().isEmpty())
        return Failure{FailureKind::ReadFailed, view.lastError()};
    return Failure{FailureKind::NotFound, Theme::Table};
}

// Writes what `set` changed in the settings row, in one transaction.
template <typename Set> StoreOutcome storeRow(Set set)
{
    RecordView theme(DatabaseKind::Settings, Theme::Table);
    if (const std::optional<Failure> failure = openRow(theme))
        return *failure;
    Transaction transaction(DatabaseKind::Settings);
    // Every column but the row's key can be set; those that changed are noted.
    QStringList columns = Schema::theme().columnNames();
    columns.removeAll(Theme::ID);
    AuditChanges changes;
    changes.before(theme, columns);
    set(theme);
    changes.after(theme);
    if (changes.isEmpty())
        return Done{};
    // On the files the trail of the settings is kept with them, in the same transaction.
    QString auditError;
    if (theme.writeRow() &&
        AuditTrail::write(DatabaseKind::Settings, AuditAction::ClinicSettings, {}, changes, &auditError) &&
        transaction.commit())
        return Done{};
    if (!auditError.isEmpty())
        return Failure{FailureKind::WriteFailed, auditError};
    if (theme.lastWriteFoundNoRow())
        return Failure{FailureKind::Gone, Theme::Table};
    return Failure{FailureKind::WriteFailed,
                   theme.lastError().isEmpty() ? QStringLiteral("commit failed") : theme.lastError()};
}

} // namespace

StoreResult<ClinicSettings> ClinicSettingsStore::read()
{
    const RecordView theme(DatabaseKind::Settings, Theme::Table);
    if (const std::optional<Failure> failure = openRow(theme))
        return *failure;
    return ClinicSettings::fromView(theme);
}

StoreOutcome ClinicSettingsStore::saveDetails(const ClinicSettings& settings)
{
    return storeRow([&settings](RecordView& theme) { settings.detailsTo(theme); });
}

StoreOutcome ClinicSettingsStore::saveLogoFlag(bool shown)
{
    return storeRow([shown](RecordView& theme) { theme.setValue(Theme::Check1, shown ? 1 : 0); });
}

StoreResult<QByteArray> ClinicSettingsStore::readLogo()
{
    QFile file(clinicLogoPath());
    if (!file.exists())
        return Failure{FailureKind::NotFound, file.fileName()};
    if (!file.open(QIODevice::ReadOnly))
        return Failure{FailureKind::ReadFailed, file.errorString()};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Failure{FailureKind::ReadFailed, file.errorString()};
    return bytes;
}

StoreOutcome ClinicSettingsStore::saveLogo(const QByteArray& picture)
{
    QString error;
    if (!WholeFileWriter::replace(clinicLogoPath(), picture, &error))
        return Failure{FailureKind::WriteFailed, error};
    return Done{};
}

} // namespace quorvia

/*
 * Registers the library in an INI file, hands out a reference-counted factory for the control and
 * answers whether the library is still in use. The factories, the server locks and
 * DllCanUnloadNow() share one atomic counter: a living factory holds one count, a lock adds one,
 * and unloading is agreed to only at zero. A host gets a factory from DllGetClassObject(), calls
 * CreateInstance() and gives the factory back with Release().
 */
#include "imagecontrol/PictobindServer.h"

#include "imagecontrol/Pictobind.h"
#include "imagecontrol/PictobindModule.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUuid>
#include <atomic>
#include <dlfcn.h>
#include <new>

namespace pictobind::detail {
namespace {

std::atomic<int> g_useCount{0};

class ClassFactory final : public PictobindClassFactory {
public:
    ClassFactory() { moduleAddRef(); }

    std::uint32_t AddRef() override { return ++m_refs; }

    std::uint32_t Release() override
    {
        // The result is kept in a local because m_refs is gone after the delete. A new factory
        // starts at 1 for its caller, so AddRef() gives 2 and two Release() calls give 1, then 0,
        // which destroys it.
        const std::uint32_t left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    PictobindResult CreateInstance(QWidget* parent, Pictobind** instance) override
    {
        if (!instance)
            return PICTOBIND_E_POINTER;
        *instance = nullptr;
        try {
            *instance = new Pictobind(parent);
        } catch (const std::bad_alloc&) {
            return PICTOBIND_E_OUTOFMEMORY;
        }
        return PICTOBIND_S_OK;
    }

    PictobindResult LockServer(bool lock) override
    {
        if (lock)
            moduleAddRef();
        else
            moduleRelease();
        return PICTOBIND_S_OK;
    }

private:
    ~ClassFactory() override { moduleRelease(); }

    std::atomic<std::uint32_t> m_refs{1};
};

bool sameId(const char* text, const char* id)
{
    // Comparing parsed ids ignores letter case and braces. Text that does not parse gives a null
    // QUuid, which is refused before the comparison.
    const QUuid uuid = QUuid::fromString(QLatin1StringView(text));
    return !uuid.isNull() && uuid == QUuid::fromString(QLatin1StringView(id));
}

QString libraryPath()
{
    Dl_info info{};
    // dladdr() names the shared object that holds the given address, so a function of this library
    // leads to the library's own file.
    if (dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

} // namespace

void moduleAddRef()
{
    ++g_useCount;
}

void moduleRelease()
{
    --g_useCount;
}

int moduleUseCount()
{
    return g_useCount.load();
}

} // namespace pictobind::detail

using namespace pictobind::detail;

extern "C" PictobindResult DllRegisterServer(void)
{
    const QString path = libraryPath();
    const QString registry = pictobindComponentRegistryPath();
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(registry).absolutePath()))
        return PICTOBIND_SELFREG_E_CLASS;
    QSettings settings(registry, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return PICTOBIND_SELFREG_E_CLASS;
    // The old group goes first, so no key from an earlier registration outlives this one.
    settings.remove(QLatin1StringView(PICTOBIND_PROG_ID));
    settings.beginGroup(QLatin1StringView(PICTOBIND_PROG_ID));
    settings.setValue(QStringLiteral("ClassName"), QLatin1StringView(PICTOBIND_CLASS_NAME));
    settings.setValue(QStringLiteral("LibraryName"), QLatin1StringView(PICTOBIND_LIBRARY_NAME));
    settings.setValue(QStringLiteral("ClassID"), QLatin1StringView(PICTOBIND_CLSID));
    settings.setValue(QStringLiteral("Path"), path);
    settings.endGroup();
    // sync() writes the file now, so the status read after it covers the write as well.
    settings.sync();
    return settings.status() == QSettings::NoError ? PICTOBIND_S_OK : PICTOBIND_SELFREG_E_CLASS;
}

extern "C" PictobindResult DllUnregisterServer(void)
{
    const QString registry = pictobindComponentRegistryPath();
    if (!QFileInfo::exists(registry))
        return PICTOBIND_S_FALSE;
    QSettings settings(registry, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return PICTOBIND_SELFREG_E_CLASS;
    if (!settings.childGroups().contains(QLatin1StringView(PICTOBIND_PROG_ID)))
        return PICTOBIND_S_FALSE;
    settings.remove(QLatin1StringView(PICTOBIND_PROG_ID));
    settings.sync();
    return settings.status() == QSettings::NoError ? PICTOBIND_S_OK : PICTOBIND_SELFREG_E_CLASS;
}

extern "C" PictobindResult DllGetClassObject(const char* classId, const char* interfaceId, void** object)
{
    // Checked before anything else, because the null that later failures leave in *object is
    // stored through this pointer.
    if (!object)
        return PICTOBIND_E_POINTER;
    *object = nullptr;
    if (!classId || !interfaceId)
        return PICTOBIND_E_INVALIDARG;
    if (!sameId(classId, PICTOBIND_CLSID))
        return PICTOBIND_CLASS_E_CLASSNOTAVAILABLE;
    if (!sameId(interfaceId, PICTOBIND_IID_ICLASSFACTORY) && !sameId(interfaceId, PICTOBIND_IID_IUNKNOWN))
        return PICTOBIND_E_NOINTERFACE;
    // The cast fixes the pointer type that goes into the void*: callers cast it back to
    // PictobindClassFactory*, as pictobindCreateInstance() does.
    try {
        *object = static_cast<PictobindClassFactory*>(new ClassFactory);
    } catch (const std::bad_alloc&) {
        return PICTOBIND_E_OUTOFMEMORY;
    }
    return PICTOBIND_S_OK;
}

extern "C" PictobindResult DllCanUnloadNow(void)
{
    return moduleUseCount() == 0 ? PICTOBIND_S_OK : PICTOBIND_S_FALSE;
}

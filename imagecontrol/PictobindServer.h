#pragma once

// The in-process component entry points of libPictobind.so, the class factory they hand out,
// the registration data and the result codes.
//
// A host that links the library calls the entry points directly (or pictobindCreateInstance()
// below); a host that loads it at run time resolves them with QLibrary / dlsym by their
// unmangled names, through the function pointer types below.

#include "imagecontrol/PictobindExport.h"

#include <QStandardPaths>
#include <QString>
#include <cstdint>

class Pictobind;
class QWidget;

/// Result code of the entry points and the factory: the usual success / false / failure
/// convention. 0 is success, 1 is "false" (success with a negative answer), every failure is
/// negative (the high bit set, as the platform's failure codes are).
using PictobindResult = std::int32_t;

/// Success; "yes".
inline constexpr PictobindResult PICTOBIND_S_OK = 0;
/// Success with a negative answer; "no" or nothing to do.
inline constexpr PictobindResult PICTOBIND_S_FALSE = 1;
/// The interface id is not offered.
inline constexpr PictobindResult PICTOBIND_E_NOINTERFACE = static_cast<PictobindResult>(0x80004002u);
/// A required pointer was null.
inline constexpr PictobindResult PICTOBIND_E_POINTER = static_cast<PictobindResult>(0x80004003u);
/// Unspecified failure.
inline constexpr PictobindResult PICTOBIND_E_FAIL = static_cast<PictobindResult>(0x80004005u);
/// Out of memory.
inline constexpr PictobindResult PICTOBIND_E_OUTOFMEMORY = static_cast<PictobindResult>(0x8007000Eu);
/// A required argument was null.
inline constexpr PictobindResult PICTOBIND_E_INVALIDARG = static_cast<PictobindResult>(0x80070057u);
/// The class id is not one of this library.
inline constexpr PictobindResult PICTOBIND_CLASS_E_CLASSNOTAVAILABLE =
    static_cast<PictobindResult>(0x80040111u);
/// The component registry file could not be written (or is not one).
inline constexpr PictobindResult PICTOBIND_SELFREG_E_CLASS = static_cast<PictobindResult>(0x80040201u);

/// Registration data.
inline constexpr char PICTOBIND_CLASS_NAME[] = "Pictobind";
inline constexpr char PICTOBIND_LIBRARY_NAME[] = "prjPictobind";
/// The name a host looks the control up by: library name and class name.
inline constexpr char PICTOBIND_PROG_ID[] = "prjPictobind.Pictobind";
/// The class identifier of the Pictobind control.
inline constexpr char PICTOBIND_CLSID[] = "{BC3CBAC7-2E65-44AD-A1F6-78A298AB3D89}";
/// Interface identifiers DllGetClassObject() accepts; both give the class factory.
inline constexpr char PICTOBIND_IID_IUNKNOWN[] = "{00000000-0000-0000-C000-000000000046}";
inline constexpr char PICTOBIND_IID_ICLASSFACTORY[] = "{00000001-0000-0000-C000-000000000046}";

/// The per-user component registry file: an INI file in the XDG config folder
/// ($XDG_CONFIG_HOME, normally ~/.config; under QStandardPaths' test mode its test folder).
/// DllRegisterServer() writes one group named by PICTOBIND_PROG_ID:
///
///     [prjPictobind.Pictobind]
///     ClassName=Pictobind
///     LibraryName=prjPictobind
///     ClassID={BC3CBAC7-2E65-44AD-A1F6-78A298AB3D89}
///     Path=/absolute/path/to/libPictobind.so
///
/// and DllUnregisterServer() removes exactly that group; other groups are left as they are.
/// A host finds the library by reading Path and ClassID from the group (QSettings, IniFormat).
inline QString pictobindComponentRegistryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quorvia/components.ini");
}

/// The class factory that DllGetClassObject() hands out. Reference counted: the caller owns
/// one reference and gives it back with Release().
class PictobindClassFactory {
public:
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    /// Creates a new Pictobind control with `parent` (may be null) and the defaults of
    /// a new instance; `*instance` receives it, owned by the caller (or by `parent`).
    /// PICTOBIND_S_OK, or PICTOBIND_E_POINTER when `instance` is null.
    virtual PictobindResult CreateInstance(QWidget* parent, Pictobind** instance) = 0;
    /// Keeps the library loaded (lock true) until the matching unlock.
    virtual PictobindResult LockServer(bool lock) = 0;

protected:
    virtual ~PictobindClassFactory() = default;
};

extern "C" {

/// Writes this library's entry into the component registry file.
/// PICTOBIND_S_OK, or PICTOBIND_SELFREG_E_CLASS when the file cannot be written or is not
/// a registry file (it is then left untouched).
PICTOBIND_EXPORT PictobindResult DllRegisterServer(void);

/// Removes this library's entry from the component registry file.
/// PICTOBIND_S_OK when it was removed, PICTOBIND_S_FALSE when there was none,
/// PICTOBIND_SELFREG_E_CLASS when the file cannot be written or is not a registry file.
PICTOBIND_EXPORT PictobindResult DllUnregisterServer(void);

/// Hands out the class factory of the class `classId` (a class id string such as
/// PICTOBIND_CLSID, with or without braces) through the interface `interfaceId`
/// (PICTOBIND_IID_ICLASSFACTORY or PICTOBIND_IID_IUNKNOWN) into `*object`.
/// PICTOBIND_S_OK; PICTOBIND_CLASS_E_CLASSNOTAVAILABLE for any other class id;
/// PICTOBIND_E_NOINTERFACE for any other interface id; PICTOBIND_E_POINTER when `object` is
/// null; PICTOBIND_E_INVALIDARG when `classId` or `interfaceId` is null. On failure `*object`
/// is set to null.
PICTOBIND_EXPORT PictobindResult DllGetClassObject(const char* classId, const char* interfaceId,
                                                   void** object);

/// PICTOBIND_S_OK when the library may be unloaded: no Pictobind instance lives, no factory
/// reference is outstanding and the server is not locked; PICTOBIND_S_FALSE otherwise.
PICTOBIND_EXPORT PictobindResult DllCanUnloadNow(void);

} // extern "C"

using PictobindDllRegisterServerFn = PictobindResult (*)();
using PictobindDllUnregisterServerFn = PictobindResult (*)();
using PictobindDllGetClassObjectFn = PictobindResult (*)(const char*, const char*, void**);
using PictobindDllCanUnloadNowFn = PictobindResult (*)();

/// Creates a Pictobind control through the library's class factory, for a host that links the
/// library: null on failure. The control starts with the defaults of a new instance.
inline Pictobind* pictobindCreateInstance(QWidget* parent = nullptr)
{
    void* object = nullptr;
    if (DllGetClassObject(PICTOBIND_CLSID, PICTOBIND_IID_ICLASSFACTORY, &object) != PICTOBIND_S_OK)
        return nullptr;
    auto* factory = static_cast<PictobindClassFactory*>(object);
    Pictobind* instance = nullptr;
    const PictobindResult result = factory->CreateInstance(parent, &instance);
    factory->Release();
    return result == PICTOBIND_S_OK ? instance : nullptr;
}

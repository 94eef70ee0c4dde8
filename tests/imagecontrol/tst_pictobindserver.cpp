// the four in-process component entry points of libPictobind.so, loaded at run time
// with QLibrary as a host that does not link the library would load them.

#include "imagecontrol/Pictobind.h"

#include <QFileInfo>
#include <QLibrary>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The cases share the function pointers that initTestCase() resolves once, and cleanup() removes
// the registry file after each of them. The library's count of live objects lasts for the whole
// process, so a case must release each factory and destroy each control it obtains, or a later
// case that expects DllCanUnloadNow to answer PICTOBIND_S_OK fails.
class TestPictobindServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void entryPointsAreExported();
    void otherSymbolsStayHidden();
    void registerWritesEntry();
    void unregisterRemovesExactlyThatEntry();
    void registerFailsOnUnwritableRegistry();
    void factoryCreatesInstances();
    void unknownClassIsRefused();
    void badArguments();
    void canUnloadFollowsInstancesAndLocks();
    void createInstanceHelper();

private:
    QString libraryFile() const
    {
        return QStringLiteral(QUORVIA_APP_DIR) + QStringLiteral("/libPictobind.so");
    }
    // QSettings cannot be copied, so returning it by value relies on the guaranteed copy elision
    // of C++17. Each call opens the registry file anew through its own object.
    QSettings registry() const { return QSettings(pictobindComponentRegistryPath(), QSettings::IniFormat); }

    QTemporaryDir m_config;
    // Destroying a QLibrary does not unload the library, and nothing here calls unload(), so the
    // resolved pointers stay usable through the whole run.
    QLibrary m_library;
    PictobindDllRegisterServerFn m_register = nullptr;
    PictobindDllUnregisterServerFn m_unregister = nullptr;
    PictobindDllGetClassObjectFn m_getClassObject = nullptr;
    PictobindDllCanUnloadNowFn m_canUnloadNow = nullptr;
};

void TestPictobindServer::initTestCase()
{
    // The registry file goes to a folder of this test, never to the user's own config folder.
    QVERIFY(m_config.isValid());
    // This has to come before anything asks for the registry path. The check that follows proves
    // the override took effect, which matters because cleanup() deletes the file at that path. The
    // added slash keeps a sibling folder whose name merely begins the same from passing.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    QVERIFY2(pictobindComponentRegistryPath().startsWith(m_config.path() + u'/'),
             qPrintable(pictobindComponentRegistryPath()));

    QVERIFY2(QFileInfo::exists(libraryFile()), qPrintable(libraryFile()));
    m_library.setFileName(libraryFile());
    // A failure in initTestCase() makes Qt Test skip the cases, so none of them runs with
    // unresolved pointers because of a library that did not load.
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
    // resolve() returns null for a symbol that is not exported. That is not checked here but in
    // entryPointsAreExported(), which names the missing one.
    m_register = reinterpret_cast<PictobindDllRegisterServerFn>(m_library.resolve("DllRegisterServer"));
    m_unregister = reinterpret_cast<PictobindDllUnregisterServerFn>(m_library.resolve("DllUnregisterServer"));
    m_getClassObject = reinterpret_cast<PictobindDllGetClassObjectFn>(m_library.resolve("DllGetClassObject"));
    m_canUnloadNow = reinterpret_cast<PictobindDllCanUnloadNowFn>(m_library.resolve("DllCanUnloadNow"));
}

void TestPictobindServer::cleanup()
{
    // Qt Test calls this after a failed case too. A case that wrote no registry makes remove()
    // return false, which is of no interest here.
    QFile::remove(pictobindComponentRegistryPath());
}

void TestPictobindServer::entryPointsAreExported()
{
    QVERIFY(m_register);
    QVERIFY(m_unregister);
    QVERIFY(m_getClassObject);
    QVERIFY(m_canUnloadNow);
    // The library this test links is the one it loaded: one count of instances.
    QCOMPARE(reinterpret_cast<void*>(m_canUnloadNow), reinterpret_cast<void*>(&DllCanUnloadNow));
}

void TestPictobindServer::otherSymbolsStayHidden()
{
    // Host API is there (Pictobind::LoadImage()); the library's inner workings are not.
    QVERIFY(m_library.resolve("_ZN9Pictobind9LoadImageEv"));
    // The strings are C++ names mangled by the Itanium ABI: each part is preceded by its length,
    // as in 6detail, and the parameter types follow, v standing for none. Changing a namespace,
    // name or parameter list changes the string to look up.
    QVERIFY(!m_library.resolve("_ZN9pictobind6detail12moduleAddRefEv"));
    QVERIFY(!m_library.resolve("_ZN9pictobind6detail20TemporaryPictureFile6createEv"));
    QVERIFY(!m_library.resolve("_ZN16PictobindPrivate4copyEv"));
}

void TestPictobindServer::registerWritesEntry()
{
    QCOMPARE(m_register(), PICTOBIND_S_OK);
    QVERIFY(QFileInfo::exists(pictobindComponentRegistryPath()));
    QSettings settings = registry();
    QVERIFY(settings.childGroups().contains(QStringLiteral("prjPictobind.Pictobind")));
    settings.beginGroup(QStringLiteral("prjPictobind.Pictobind"));
    QCOMPARE(settings.value(QStringLiteral("ClassName")).toString(), QStringLiteral("Pictobind"));
    QCOMPARE(settings.value(QStringLiteral("LibraryName")).toString(), QStringLiteral("prjPictobind"));
    QCOMPARE(settings.value(QStringLiteral("ClassID")).toString(), QString::fromLatin1(PICTOBIND_CLSID));
    const QString path = settings.value(QStringLiteral("Path")).toString();
    QVERIFY(QFileInfo(path).isAbsolute());
    // Canonical paths resolve symbolic links, so two routes to one file compare equal. The
    // canonical path of a missing file is empty, but initTestCase() has checked that libraryFile()
    // exists, so two empty strings cannot match here.
    QCOMPARE(QFileInfo(path).canonicalFilePath(), QFileInfo(libraryFile()).canonicalFilePath());

    // Registering again leaves one entry.
    QCOMPARE(m_register(), PICTOBIND_S_OK);
    // Comparing the whole list, not just looking for the name, also catches a second entry made
    // under another name.
    QCOMPARE(registry().childGroups(), QStringList{QStringLiteral("prjPictobind.Pictobind")});
}

void TestPictobindServer::unregisterRemovesExactlyThatEntry()
{
    QCOMPARE(m_unregister(), PICTOBIND_S_FALSE); // nothing registered yet
    {
        QSettings settings = registry();
        settings.setValue(QStringLiteral("other.Thing/Path"), QStringLiteral("/opt/other/libThing.so"));
        settings.setValue(QStringLiteral("other.Thing/ClassID"),
                          QStringLiteral("{00000000-1111-2222-3333-444444444444}"));
        // The foreign entry must be on disk before the library opens the same file, so that
        // registering and unregistering are shown to preserve it.
        settings.sync();
    }
    QCOMPARE(m_register(), PICTOBIND_S_OK);
    QCOMPARE(registry().childGroups().size(), 2);

    QCOMPARE(m_unregister(), PICTOBIND_S_OK);
    QSettings settings = registry();
    QCOMPARE(settings.childGroups(), QStringList{QStringLiteral("other.Thing")});
    QCOMPARE(settings.value(QStringLiteral("other.Thing/Path")).toString(),
             QStringLiteral("/opt/other/libThing.so"));
    QCOMPARE(settings.value(QStringLiteral("other.Thing/ClassID")).toString(),
             QStringLiteral("{00000000-1111-2222-3333-444444444444}"));
    // The file still holds the other component's entry, so PICTOBIND_S_FALSE reports that this
    // library's entry is absent, not that the registry is empty.
    QCOMPARE(m_unregister(), PICTOBIND_S_FALSE);
}

void TestPictobindServer::registerFailsOnUnwritableRegistry()
{
    // The registry's folder is a file: nothing can be written there.
    const QString folder = QFileInfo(pictobindComponentRegistryPath()).absolutePath();
    // A file cannot be created where a folder of that name exists. The folder lies inside
    // m_config, as initTestCase() verified, so nothing of the user's is removed.
    QDir(folder).removeRecursively();
    // Opening for writing creates the empty file. A file in the folder's place stops even root,
    // whom permission bits would not.
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const PictobindResult result = m_register();
    // The blocker goes before the checks, because a failing QVERIFY2 returns at once and would
    // leave it in the way of later cases.
    QFile::remove(folder);
    QVERIFY2(result < 0, qPrintable(QString::number(result, 16)));
    QCOMPARE(result, PICTOBIND_SELFREG_E_CLASS);
}

void TestPictobindServer::factoryCreatesInstances()
{
    void* object = nullptr;
    QCOMPARE(m_getClassObject(PICTOBIND_CLSID, PICTOBIND_IID_ICLASSFACTORY, &object), PICTOBIND_S_OK);
    QVERIFY(object);
    auto* factory = static_cast<PictobindClassFactory*>(object);

    QWidget window;
    Pictobind* control = nullptr;
    // The window becomes the control's parent and deletes it at the end of the case, so there is
    // no delete here.
    QCOMPARE(factory->CreateInstance(&window, &control), PICTOBIND_S_OK);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), &window);
    QCOMPARE(QByteArray(control->metaObject()->className()), QByteArray("Pictobind"));
    // The defaults of a new instance.
    QCOMPARE(control->Appearance(), Pictobind::ThreeD);
    QCOMPARE(control->BorderStyle(), Pictobind::FixedSingle);
    QCOMPARE(control->RightClickMenu(), false);
    QVERIFY(control->NoImage().isNull());
    QVERIFY(control->isNoImage());
    QVERIFY(!control->PhotoField().isValid());
    // Release() returns the references left. Zero shows that DllGetClassObject handed out exactly
    // one and that creating a control added none.
    QCOMPARE(factory->Release(), 0u);

    // The class id is matched as an id: any case, with or without braces; IUnknown also works.
    object = nullptr;
    QCOMPARE(m_getClassObject("bc3cbac7-2e65-44ad-a1f6-78a298ab3d89", PICTOBIND_IID_IUNKNOWN, &object),
             PICTOBIND_S_OK);
    QVERIFY(object);
    static_cast<PictobindClassFactory*>(object)->Release();
}

void TestPictobindServer::unknownClassIsRefused()
{
    // The non-null marker is never dereferenced. It shows that a refused call itself sets the
    // output to null.
    void* object = reinterpret_cast<void*>(0x1);
    // The id differs from the accepted one only in its last digit, 8A instead of 89, so a partial
    // comparison would be caught.
    const PictobindResult result =
        m_getClassObject("{BC3CBAC7-2E65-44AD-A1F6-78A298AB3D8A}", PICTOBIND_IID_ICLASSFACTORY, &object);
    QCOMPARE(result, PICTOBIND_CLASS_E_CLASSNOTAVAILABLE);
    QVERIFY(result < 0);
    QCOMPARE(object, nullptr);
    object = reinterpret_cast<void*>(0x1);
    // The name that serves as the registry group is not accepted in place of the class id.
    QCOMPARE(m_getClassObject("prjPictobind.Pictobind", PICTOBIND_IID_ICLASSFACTORY, &object),
             PICTOBIND_CLASS_E_CLASSNOTAVAILABLE);
    QCOMPARE(object, nullptr);
    QCOMPARE(m_canUnloadNow(), PICTOBIND_S_OK); // nothing was handed out
}

void TestPictobindServer::badArguments()
{
    void* object = reinterpret_cast<void*>(0x1);
    QCOMPARE(m_getClassObject(PICTOBIND_CLSID, "{11111111-0000-0000-C000-000000000046}", &object),
             PICTOBIND_E_NOINTERFACE);
    QCOMPARE(object, nullptr);
    QCOMPARE(m_getClassObject(PICTOBIND_CLSID, PICTOBIND_IID_ICLASSFACTORY, nullptr), PICTOBIND_E_POINTER);
    QCOMPARE(m_getClassObject(nullptr, PICTOBIND_IID_ICLASSFACTORY, &object), PICTOBIND_E_INVALIDARG);
    QVERIFY(PICTOBIND_E_POINTER < 0 && PICTOBIND_E_INVALIDARG < 0 && PICTOBIND_E_NOINTERFACE < 0);

    QCOMPARE(m_getClassObject(PICTOBIND_CLSID, PICTOBIND_IID_ICLASSFACTORY, &object), PICTOBIND_S_OK);
    auto* factory = static_cast<PictobindClassFactory*>(object);
    // A null parent is allowed, as the next case shows, so the error comes from the null output
    // pointer.
    QCOMPARE(factory->CreateInstance(nullptr, nullptr), PICTOBIND_E_POINTER);
    factory->Release();
}

void TestPictobindServer::canUnloadFollowsInstancesAndLocks()
{
    // This holds only if the earlier cases gave back everything they obtained.
    QCOMPARE(m_canUnloadNow(), PICTOBIND_S_OK);

    void* object = nullptr;
    QCOMPARE(m_getClassObject(PICTOBIND_CLSID, PICTOBIND_IID_ICLASSFACTORY, &object), PICTOBIND_S_OK);
    auto* factory = static_cast<PictobindClassFactory*>(object);
    QCOMPARE(m_canUnloadNow(), PICTOBIND_S_FALSE); // a factory is held
    Pictobind* control = nullptr;
    // Without a parent the control belongs to this case, which deletes it below.
    QCOMPARE(factory->CreateInstance(nullptr, &control), PICTOBIND_S_OK);
    // The count goes from 1 to 2, then back through 1 to 0, at which point the factory must not be
    // used again.
    QCOMPARE(factory->AddRef(), 2u);
    QCOMPARE(factory->Release(), 1u);
    QCOMPARE(factory->Release(), 0u);

    QCOMPARE(m_canUnloadNow(), PICTOBIND_S_FALSE); // an instance lives
    delete control;
    QCOMPARE(m_canUnloadNow(), PICTOBIND_S_OK);

    // A parent's destruction counts too.
    {
        QWidget window;
        // The pointer need not be kept: the window owns the control and destroys it when the block
        // ends.
        QVERIFY(pictobindCreateInstance(&window));
        QCOMPARE(m_canUnloadNow(), PICTOBIND_S_FALSE);
    }
    QCOMPARE(m_canUnloadNow(), PICTOBIND_S_OK);

    // A server lock keeps the library in use until it is undone.
    QCOMPARE(m_getClassObject(PICTOBIND_CLSID, PICTOBIND_IID_ICLASSFACTORY, &object), PICTOBIND_S_OK);
    factory = static_cast<PictobindClassFactory*>(object);
    QCOMPARE(factory->LockServer(true), PICTOBIND_S_OK);
    // The factory is released first, so only the lock can account for the PICTOBIND_S_FALSE that
    // follows.
    factory->Release();
    QCOMPARE(m_canUnloadNow(), PICTOBIND_S_FALSE);
    QCOMPARE(m_getClassObject(PICTOBIND_CLSID, PICTOBIND_IID_ICLASSFACTORY, &object), PICTOBIND_S_OK);
    factory = static_cast<PictobindClassFactory*>(object);
    // A different factory undoes the lock, which shows that it is counted for the library and not
    // for the factory that took it.
    QCOMPARE(factory->LockServer(false), PICTOBIND_S_OK);
    factory->Release();
    QCOMPARE(m_canUnloadNow(), PICTOBIND_S_OK);
}

void TestPictobindServer::createInstanceHelper()
{
    QWidget window;
    Pictobind* control = pictobindCreateInstance(&window);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), &window);
    QCOMPARE(control->RightClickMenu(), false);
    // What the main program does with its instance: hidden, no menu, a NoImage picture.
    control->setNoImage(PictobindPicture::standardNoImage());
    control->LoadImage();
    control->hide();
    // PhotoField() is still invalid, so the picture shown does not come from a bound field.
    QVERIFY(!control->shownPicture().isNull());
    QVERIFY(!control->PhotoField().isValid());
}

// The cases create widgets, so this main has to provide a QApplication.
QTEST_MAIN(TestPictobindServer)
#include "tst_pictobindserver.moc"

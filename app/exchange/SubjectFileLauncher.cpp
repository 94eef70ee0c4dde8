#include "SubjectFileLauncher.h"

#include "Frmp.h"

namespace quorvia {

void runSubjectFile(QWidget* mainWindow)
{
    Frmp window(mainWindow); // places itself and takes the current skin
    window.exec();
}

} // namespace quorvia

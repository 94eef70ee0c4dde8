#include "exchange/SubjectFileLauncher.h"

#include "exchange/Frmp.h"

namespace quorvia {

void runSubjectFile(QWidget* mainWindow)
{
    Frmp window(mainWindow); // places itself and takes the current skin
    window.exec();
}

} // namespace quorvia

/*
 * Creates a fresh directory window per call, destroyed on return.
 */
#include "subjects/SubjectListLauncher.h"

#include "subjects/FrmCode.h"

namespace quorvia {

void runSubjectList(QWidget* mainWindow)
{
    FrmCode window(mainWindow);
    window.exec();
}

} // namespace quorvia

#include "answersheet/AnswerSheetLauncher.h"

#include "answersheet/Frmpas2.h"

namespace quorvia {

void runAnswerSheet(QWidget* mainWindow)
{
    Frmpas2 window(mainWindow); // places itself and takes the current skin
    window.exec();
}

} // namespace quorvia

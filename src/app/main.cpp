// SPDX-License-Identifier: MIT
// The calculator: the main window's load step reads the coefficient table from its fixed places,
// then the window is shown and the program runs until it is closed.
#include <cstdlib>

#include <QApplication>
#include <QFile>

#include "data/data_location.h"
#include "form1.h"
#include "look.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kermacf::PrepareApplicationLook();

    // The working directory first, then beside the program, then its installed data folder.
    const std::filesystem::path programFolder =
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    const auto places = kermacf::CoefficientFileCandidates(programFolder);

    kermacf::Form1 form1;
    if (!form1.Load(places))
        return EXIT_FAILURE;
    form1.ShowCentred();
    return QApplication::exec();
}

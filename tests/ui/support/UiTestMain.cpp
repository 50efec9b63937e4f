#include "core/LanguageSectionTable.h"
#include "ui/FontRule.h"

#include <QApplication>
#include <gmock/gmock.h>

// Widgets need an application object; tests run without a display unless one is asked for.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("MW_TEST_OUTPUT_DIR")) {
        qputenv("MW_TEST_OUTPUT_DIR", MW_DEFAULT_TEST_OUTPUT_DIR);
    }
    QApplication app(argc, argv);
    // The program's fonts, as it sets them at start-up; tests of another language set them again.
    UseProgramFonts(catalogue_section::kEnglish);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

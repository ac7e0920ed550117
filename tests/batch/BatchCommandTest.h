#pragma once

#include "core/TSettingsFile.h"
#include "player/TCommandLineBatch.h"
#include "tests/batch/BatchFixtures.h"
#include "tests/support/TCapturedStream.h"

#include <gtest/gtest.h>

// `vistrel --export-batch` run in this process over a study folder with a
// settings file of the defaults, its terminal kept as text.
class BatchCommandTest : public ::testing::Test
{
protected:
    struct TRun
    {
        int ExitCode = -1;
        QStringList Out; // one entry a line
        QString Err;
    };

    void SetUp() override
    {
        FSettingsPath = FStudy.Path("Vistrel.ini");
        TSettingsFile(FSettingsPath).Write(TEnvironmentSettings(), TMrudList());
    }

    TRun Run(const QStringList& arguments) const
    {
        const TCapturedStream out;
        const TCapturedStream err;
        TRun run;
        run.ExitCode = TCommandLineBatch::Run(arguments, FSettingsPath, out.File(), err.File());
        run.Out = out.Text().split('\n', Qt::SkipEmptyParts);
        run.Err = err.Text();
        return run;
    }

    BatchFixtures FStudy;
    QString FSettingsPath;
};

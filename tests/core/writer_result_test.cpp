#include "core/writer_result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "test_support.h"

namespace zelvane {
namespace {

std::unique_ptr<TConversionJob> ClearedJob() {
  auto job = std::make_unique<TConversionJob>();
  std::memset(job.get(), 0, sizeof(TConversionJob));
  return job;
}

TEST(WriteFileFromInput, RecordsTheOperationTheFileAndTheErrorOfAFailure) {
  testing::TempFolder folder;
  testing::WriteFileBytes(folder / "in.txt", "text");
  testing::WriteFileBytes(folder / "empty.txt", "");
  const bool full = testing::PathExists("/dev/full");
  const struct {
    std::string input;
    std::string output;
    WriterResult result;
    FailedOperation operation;
    int error;
    std::string failedName;
  } cases[] = {
      {folder / "in.txt", folder / "out.htm", kWriterSuccess, FailedOperation::kNone, 0, ""},
      {folder / "missing.txt", folder / "out.htm", kInputCannotOpen, FailedOperation::kOpenToRead,
       ENOENT, folder / "missing.txt"},
      {folder.path(), folder / "out.htm", kInputCannotOpen, FailedOperation::kOpenToRead, EISDIR,
       folder.path()},
      {folder / "empty.txt", folder / "out.htm", kInputEmpty, FailedOperation::kNone, 0,
       folder / "empty.txt"},
      {folder / "in.txt", folder / "no/such/out.htm", kOutputCannotOpen, FailedOperation::kCreate,
       ENOENT, folder / "no/such/out.htm"},
      {folder / "in.txt", full ? "/dev/full" : folder / "out.htm",
       full ? kOutputCannotOpen : kWriterSuccess,
       full ? FailedOperation::kWrite : FailedOperation::kNone, full ? ENOSPC : 0,
       full ? "/dev/full" : ""},
  };
  for (const auto& c : cases) {
    const auto job = ClearedJob();
    const WriterResult result =
        WriteFileFromInput(*job, c.input, c.output, [](InputStream& in, OutputStream& out) {
          for (int byte; (byte = in.Read()) != kEndOfInput;) out.WriteByte(static_cast<char>(byte));
          return kWriterSuccess;
        });
    EXPECT_EQ(result, c.result) << c.input << " " << c.output;
    EXPECT_EQ(job->FailedName.view(), c.failedName);
    const Failure failure = FailureOf(*job);
    EXPECT_EQ(failure.operation, c.operation) << c.input << " " << c.output;
    EXPECT_EQ(failure.error, c.error) << c.input << " " << c.output;
    EXPECT_EQ(failure.file, c.failedName);
  }
}

TEST(FailedFileText, TravelsWithTheNameAndKeepsTheFailureUnderANewName) {
  const auto job = ClearedJob();
  RecordFailure(*job, FailedOperation::kCreate, "/tmp/zelvane-1.txt", EACCES);
  // A writer run on a copy of the job hands back its failure by copying the name.
  const auto side = ClearedJob();
  side->FailedName = job->FailedName;
  EXPECT_EQ(FailureOf(*side).operation, FailedOperation::kCreate);
  EXPECT_EQ(FailureOf(*side).error, EACCES);
  // The user's name for the temporary file: the same failure.
  PathText input{};
  input.Assign("novel.txt");
  side->FailedName = input;
  EXPECT_EQ(FailureOf(*side).file, "novel.txt");
  EXPECT_EQ(FailureOf(*side).operation, FailedOperation::kCreate);
  EXPECT_EQ(FailureOf(*side).error, EACCES);
  side->FailedName.Clear();
  EXPECT_EQ(FailureOf(*side).operation, FailedOperation::kNone);
  EXPECT_EQ(FailureOf(*side).error, 0);
}

}  // namespace
}  // namespace zelvane

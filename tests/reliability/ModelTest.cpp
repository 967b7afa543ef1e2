#include <QFile>
#include <chrono>
#include <iostream>

#include "CampWorkload.h"
#include "ReliabilitySupport.h"
#include "TestSupport.h"

namespace {

struct TRunResult {
  int FailedAt = -1;  // index of the first step after which manager and model disagreed
  QString Message;
  QStringList Log;  // one line per step, when asked for
  int Operations = 0;
  int Refused = 0;
};

#ifdef HALVERN_SANITIZE
constexpr int DefaultSteps = 800;  // the sanitizers slow every call down several times
#else
constexpr int DefaultSteps = 2500;
#endif

}  // namespace

// The manager and a small reference model of occupancy run the same random operations; after
// every step the camp search matrix, a free-bed list and a month's report must agree.
class ModelBased : public TCampFixture {
 protected:
  void FreshCamp() {
    StopManager();
    for (const char* suffix : {"", "-wal", "-shm"})
      QFile::remove(GetDBFileName() + QString::fromLatin1(suffix));
    StartCamp();
  }

  TRunResult Run(const std::vector<TStep>& ASteps, const TModelFaults& AFaults, bool ALog) {
    TRunResult result;
    FreshCamp();
    TCampWorkload workload(*FManager, Connect());
    workload.Model.Faults = AFaults;
    for (size_t i = 0; i < ASteps.size(); ++i) {
      const TStep& step = ASteps[i];
      QString fault;
      try {
        const TStepOutcome out = workload.Apply(step);
        result.Operations += out.Skipped ? 0 : 1;
        result.Refused += out.Refused ? 1 : 0;
        if (ALog)
          result.Log +=
              QStringLiteral("%1. %2 -> %3")
                  .arg(i + 1)
                  .arg(StepText(step), out.Skipped   ? QStringLiteral("nothing to act on")
                                       : out.Refused ? QStringLiteral("refused, ") + out.Fact
                                                     : out.Fact);
        fault = out.Mismatch.isEmpty() ? workload.CompareViews(step) : out.Mismatch;
      } catch (const std::exception& e) {
        fault = QStringLiteral("unexpected error: ") + QString::fromUtf8(e.what());
      }
      if (!fault.isEmpty()) {
        result.FailedAt = static_cast<int>(i);
        result.Message = fault;
        break;
      }
    }
    return result;
  }

  // Drops chunks of steps, halving the chunk size, as long as the rest still fails; the steps
  // pick their targets relative to the state they meet, so every subsequence runs.
  std::vector<TStep> Shrink(std::vector<TStep> ASteps, const TModelFaults& AFaults,
                            std::chrono::seconds ABudget) {
    const auto deadline = std::chrono::steady_clock::now() + ABudget;
    for (size_t chunk = ASteps.size() / 2; chunk >= 1;) {
      bool dropped = false;
      for (size_t start = 0;
           start < ASteps.size() && std::chrono::steady_clock::now() < deadline;) {
        std::vector<TStep> candidate(ASteps.begin(), ASteps.begin() + static_cast<long>(start));
        candidate.insert(candidate.end(),
                         ASteps.begin() + static_cast<long>(std::min(start + chunk, ASteps.size())),
                         ASteps.end());
        const TRunResult result = Run(candidate, AFaults, false);
        if (result.FailedAt >= 0) {
          candidate.resize(static_cast<size_t>(result.FailedAt) + 1);
          ASteps = candidate;
          dropped = true;
        } else {
          start += chunk;
        }
      }
      if (std::chrono::steady_clock::now() >= deadline) break;
      if (!dropped) chunk /= 2;
    }
    // A step may matter only together with another (a removed lodger changes which lodger a
    // later step picks), so no single step can go: pairs are tried too.
    for (bool dropped = true; dropped && std::chrono::steady_clock::now() < deadline;) {
      dropped = false;
      for (size_t first = 0; first + 1 < ASteps.size() && !dropped; ++first)
        for (size_t second = first + 1; second < ASteps.size() && !dropped; ++second) {
          std::vector<TStep> candidate;
          for (size_t k = 0; k < ASteps.size(); ++k)
            if (k != first && k != second) candidate.push_back(ASteps[k]);
          const TRunResult result = Run(candidate, AFaults, false);
          if (result.FailedAt < 0) continue;
          candidate.resize(static_cast<size_t>(result.FailedAt) + 1);
          ASteps = candidate;
          dropped = true;
        }
    }
    return ASteps;
  }

  // Runs, and on a failure shrinks it and replays the shortest sequence found with its log.
  TRunResult RunAndShrink(uint64_t ASeed, int ACount, const TModelFaults& AFaults,
                          std::vector<TStep>* AShortest = nullptr) {
    std::vector<TStep> steps = RandomSteps(ASeed, ACount);
    TRunResult result = Run(steps, AFaults, false);
    if (result.FailedAt < 0) return result;
    steps.resize(static_cast<size_t>(result.FailedAt) + 1);
    steps = Shrink(steps, AFaults, std::chrono::seconds(120));
    TRunResult replay = Run(steps, AFaults, true);
    if (AShortest) *AShortest = steps;
    replay.Message = QStringLiteral(
                         "seed %1: step %2 of the full run failed: %3\nshortest failing "
                         "sequence found (%4 steps):\n%5\nwhich ends in: %6")
                         .arg(ASeed)
                         .arg(result.FailedAt + 1)
                         .arg(result.Message)
                         .arg(steps.size())
                         .arg(replay.Log.join(u'\n'), replay.Message);
    if (replay.FailedAt < 0) replay.FailedAt = result.FailedAt;
    return replay;
  }
};

TEST_F(ModelBased, ManagerAgreesWithTheModel) {
  const uint64_t seed = TestSeed();
  const int count = EnvironmentCount("HALVERN_MODEL_STEPS", DefaultSteps);
  const auto start = std::chrono::steady_clock::now();
  const TRunResult result = RunAndShrink(seed, count, {});
  ASSERT_LT(result.FailedAt, 0) << result.Message.toStdString();
  std::cout << "model-based run: seed " << seed << ", " << count << " steps, " << result.Operations
            << " operations (" << result.Refused << " refused), views compared after each, "
            << std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
                   .count()
            << " ms\n";
  // A run without refusals would not have tried double booking or dropping beds in use.
  EXPECT_GT(result.Refused, count / 100);
}

// The comparison and the shrinking work: a model that wrongly counts New stays in the report is
// caught, and the sequence that shows it shrinks to the few steps it needs.
TEST_F(ModelBased, AnInjectedFaultIsFoundAndShrunk) {
  TModelFaults faults;
  faults.ReportCountsNew = true;
  std::vector<TStep> shortest;
  const TRunResult result = RunAndShrink(TestSeed(), 2000, faults, &shortest);
  ASSERT_GE(result.FailedAt, 0);
  EXPECT_TRUE(result.Message.contains(QStringLiteral("ends in: report")))
      << result.Message.toStdString();
  // A room, a lodger and a New reservation, plus the few steps that placed them: the shrinking
  // is greedy, and for some seeds a step stays that matters only through the random picks of
  // the steps after it.
  EXPECT_LE(shortest.size(), 10u) << result.Message.toStdString();
  EXPECT_GE(shortest.size(), 3u) << result.Message.toStdString();
}

#include "app/open_pipeline.h"

namespace tavrix {

RunnerOptions OpenRunnerOptions(const MainSettings&) { return {}; }

OpenPipeline::OpenPipeline(OpenContext context) : c_(context) {}

bool OpenPipeline::OpenInstaller(const std::string&, OpenEntry, bool) { return false; }
bool OpenPipeline::OpenForced(const std::string&) { return false; }
bool OpenPipeline::OpenChecked(const std::string&) { return false; }
bool OpenPipeline::FetchScript(const std::string&, bool) { return false; }
void OpenPipeline::HandleDrop(const std::vector<std::string>&) {}
void OpenPipeline::OpenRecent(const std::string&) {}
void OpenPipeline::ClearNonExistentRecent() {}
void OpenPipeline::ClearAllRecent() {}

}  // namespace tavrix

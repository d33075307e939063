#pragma once
// Loads the two configuration documents once per run, strictly one after the other: online
// from the services address, falling back per document to the copy packaged in
// assets/config on any failure (no answer, an error status, a body that is not the document),
// and to the built-in defaults behind that. Then it hands over to `PluginManager`.

#include <string>

#include "platform/core/core.h"
#include "services/server_data.h"

class ServerDataHandler : public engine::Component {
public:
    static inline ServerDataHandler* Instance = nullptr;
    // The documents once they have been read; null before.
    static const ServerDataHandler* Loaded() { return Instance && Instance->isInitilized ? Instance : nullptr; }

    ::CommonData CommonData;
    ::BaseData BaseData;
    bool hasCommonData = false;  // a document (online or packaged) was read
    bool hasBaseData = false;
    bool baseDataFromServer = false;  // the version check trusts only a fetched document
    bool isInitilized = false;
    std::string CommomDataFileName = "CommonData";
    std::string BaseDataFileName = "BaseData";
    float requestTimeout = 8.0f;  // seconds a document may take before the packaged copy is read

    void Awake() override;
    void OnDestroy() override;

    engine::Routine LoadServerData();

    static void Reflect(engine::TypeBuilder<ServerDataHandler>& t);
};

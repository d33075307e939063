#pragma once
// One registration function per feature area of the server; a new area adds its own file and
// one line in main.cpp.

namespace httplib {
class Server;
}
struct ServerContext;

// What every request goes through: the hit count, the control path's loopback guard, the
// faults set per path, and one log line to stderr.
void InstallRequestLayer(httplib::Server& server, ServerContext& context);

void AddBasicRoutes(httplib::Server& server, ServerContext& context);    // /ping, /echo, /redirect/N
void AddConfigRoutes(httplib::Server& server, ServerContext& context);   // /config/*.json
void AddTimeRoutes(httplib::Server& server, ServerContext& context);     // /time.php, /dailytime.php
void AddPictureRoutes(httplib::Server& server, ServerContext& context);  // /pictures/<name>
void AddInstallRoutes(httplib::Server& server, ServerContext& context);  // /gamedownload/installcount.php
void AddAdvertRoutes(httplib::Server& server, ServerContext& context);   // /ads/<kind>, /ads/picture.png
void AddAnalyticsRoutes(httplib::Server& server, ServerContext& context);  // /analytics/batch
void AddGamesRoutes(httplib::Server& server, ServerContext& context);    // /games/* (games.db)
void AddSocialRoutes(httplib::Server& server, ServerContext& context);   // /social/login, /social/picture
void AddControlRoutes(httplib::Server& server, ServerContext& context);  // /control/*

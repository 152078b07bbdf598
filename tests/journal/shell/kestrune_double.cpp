// A stand-in for the synchronisation client: appends its command line to kestrune_args.txt in its working
// directory, then waits to be stopped. A file kestrune_exit_now makes it end at once; kestrune_ignore_term
// makes it ignore the polite termination request, so only a kill ends it. The command line is written only
// once the signal disposition is in place, so a test that has read it may stop the double at once.
#include <csignal>
#include <filesystem>
#include <fstream>

#include <unistd.h>

int main(int argc, char** argv) {
  if (std::filesystem::exists("kestrune_ignore_term")) std::signal(SIGTERM, SIG_IGN);
  {
    std::ofstream out("kestrune_args.txt", std::ios::app);
    out << "launch\n";
    for (int i = 0; i < argc; ++i) out << argv[i] << '\n';
    out << "end\n";
  }
  if (std::filesystem::exists("kestrune_exit_now")) return 3;
  for (;;) pause();
}

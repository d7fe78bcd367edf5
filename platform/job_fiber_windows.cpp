// A window job's stack of its own is built on ucontext; Windows needs fibers instead
// (CreateFiber, SwitchToFiber), with the same rules: no wait inside a catch block or a
// destructor.
#ifdef _WIN32
#error "JobFiber has no Windows version yet: build it on CreateFiber/SwitchToFiber"
#endif

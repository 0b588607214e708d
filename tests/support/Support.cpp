// Shared test fixtures are added beside this file; this unit keeps the support library non-empty.
namespace test_support {
int Anchor() {
    return 0;
}
}  // namespace test_support

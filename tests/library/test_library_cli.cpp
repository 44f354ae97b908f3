// Empty entry point, so this test target builds and runs doing nothing.
int main() {}

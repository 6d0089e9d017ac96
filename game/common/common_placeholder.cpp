namespace JVT::Common {}
